#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class UnitTableRow {
public:
    int Id() const { return id; }
    const std::string& Unit() const { return unit; }

private:
    friend class UnitTable;
    int id = 0;
    std::string unit;
};

// Display units, one row per power of one thousand: id 0 for plain numbers, 1 for thousands, …
// (file "Unit").
class UnitTable : public Table<UnitTable, UnitTableRow> {
public:
    static constexpr const char* FileName = "Unit";
    static constexpr const char* ClassName = "UnitTable";
    static auto Columns() { return std::make_tuple(Column("Id", &Row::id), Column("Unit", &Row::unit)); }
};

}  // namespace game
