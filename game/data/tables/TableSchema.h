#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// How a column is stored. Big numbers are strings in the file; the sheet checks their text.
enum class TableColumnType { Int, String, BigInteger, IntList, StringList, BigIntegerList };

struct TableColumn {
    std::string name;
    TableColumnType type = TableColumnType::Int;
    int exactCount = -1;  // lists only: the number of values every row must have, or −1 for any
};

// The columns of one table file in their stored order, shared by the table writer and the checks
// of the data. The first column is always Id.
struct TableSchema {
    std::string name;       // file name without extension: "Vehicle"
    std::string className;  // "VehicleTable"
    std::vector<TableColumn> columns;

    // "Id:int", "BuyPricesList:big[]", "LowAiLevelRangeList:int[2]": how a sheet header names it.
    static std::string HeaderCell(const TableColumn& column);

    static const std::vector<TableSchema>& All();
    // The schema of a table file name, or null.
    static const TableSchema* Find(std::string_view name);
};

}  // namespace game
