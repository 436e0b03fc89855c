#pragma once

#include <string>
#include <tuple>

#include "game/data/tables/Table.h"

namespace game {

class VehicleNameTableRow {
public:
    int Id() const { return id; }
    const std::string& Name() const { return name; }

private:
    friend class VehicleNameTable;
    int id = 0;
    std::string name;
};

// The name of each car level (file "VehicleName"), shown wherever a car is presented.
class VehicleNameTable : public Table<VehicleNameTable, VehicleNameTableRow> {
public:
    static constexpr const char* FileName = "VehicleName";
    static constexpr const char* ClassName = "VehicleNameTable";
    static auto Columns() { return std::make_tuple(Column("Id", &Row::id), Column("Name", &Row::name)); }

    // The level's name, or "Car N" for a level the sheet has not named yet.
    static std::string NameOf(int carLevel);
};

}  // namespace game
