#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class AINamesTableRow {
public:
    int Id() const { return id; }
    const std::string& Name() const { return name; }

private:
    friend class AINamesTable;
    int id = 0;
    std::string name;
};

// Driver names shown over the computer cars (file "AINames").
class AINamesTable : public Table<AINamesTable, AINamesTableRow> {
public:
    static constexpr const char* FileName = "AINames";
    static constexpr const char* ClassName = "AINamesTable";
    static auto Columns() { return std::make_tuple(Column("Id", &Row::id), Column("Name", &Row::name)); }

    // The name of a row drawn uniformly by list position; throws std::out_of_range when empty.
    static const std::string& GetRandomName();
};

}  // namespace game
