#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/tables/TableSchema.h"

namespace game {

// Compiles a designer's sheet into a table file.
//
// A sheet is CSV: lines starting with '#' and blank lines are comments; the first other line is
// the header, naming every column of the schema in order with its type ("Id:int", "Name:string",
// "RewardCoin:big", "BuyPricesList:big[]", "LowAiLevelRangeList:int[2]"); every further line is a
// row. Cells may be quoted ("a, b" and "" for a quote). List cells hold their values separated by
// ';' (an empty cell is an empty list). Ints and big numbers may carry spaces around them; strings
// are taken as they stand.
class TableWriter {
public:
    // Throws TableFormatException naming the sheet, the line and the column at the first fault: a
    // wrong or missing column, a non-integer int, an unparsable big number, a list of the wrong
    // length, a duplicate id, or a string too long for the layout.
    static std::vector<uint8_t> WriteSheet(const TableSchema& schema, std::string_view sheetText,
                                           const std::string& sheetName);
};

}  // namespace game
