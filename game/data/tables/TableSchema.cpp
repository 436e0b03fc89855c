/*
 * Turns column descriptions into header text and gathers the tables' schemas into one list that
 * can be searched by file name. The schemas come from the table classes, so a column changed there
 * also changes the header text made from it here. Lookup goes through the same shared list, which
 * is built on first use.
 */
#include "game/data/tables/TableSchema.h"

#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/DailyRewardTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/MissionTable.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/data/tables/VehicleTable.h"

namespace game {

std::string TableSchema::HeaderCell(const TableColumn& column) {
    std::string type;
    switch (column.type) {
        case TableColumnType::Int:
            type = "int";
            break;
        case TableColumnType::String:
            type = "string";
            break;
        case TableColumnType::BigInteger:
            type = "big";
            break;
        case TableColumnType::IntList:
            type = "int";
            break;
        case TableColumnType::StringList:
            type = "string";
            break;
        case TableColumnType::BigIntegerList:
            type = "big";
            break;
    }
    // Lists share a type word with their scalar and differ only by the brackets: an IntList with
    // exactCount 2 gives "int[2]", with -1 "int[]".
    const bool isList = column.type == TableColumnType::IntList ||
                        column.type == TableColumnType::StringList ||
                        column.type == TableColumnType::BigIntegerList;
    if (isList) {
        type += '[';
        if (column.exactCount >= 0) type += std::to_string(column.exactCount);
        type += ']';
    }
    return column.name + ':' + type;
}

// The static local is built by the first call and then kept, so references and pointers into it
// stay valid between calls.
const std::vector<TableSchema>& TableSchema::All() {
    // The launch order; each schema comes from its table's column list.
    static const std::vector<TableSchema> schemas = {
        AINamesTable::Schema(),
        LevelTable::Schema(),
        UnitTable::Schema(),
        VehicleTable::Schema(),
        VehicleGoldPriceTable::Schema(),
        LuckyWheelCoinTable::Schema(),
        LuckyWheelProbabilityTable::Schema(),
        VehicleNameTable::Schema(),
        DailyRewardTable::Schema(),
        MissionTable::Schema(),
    };
    return schemas;
}

// Compares file names exactly, including case, so "Level" matches but "level" gives null.
const TableSchema* TableSchema::Find(std::string_view name) {
    for (const TableSchema& schema : All()) {
        if (schema.name == name) return &schema;
    }
    return nullptr;
}

}  // namespace game
