/*
 * Describes a row as an id with three decimal texts, and gives the shared table template the
 * columns it reads and puts in the schema.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class LuckyWheelCoinTableRow {
public:
    int Id() const { return id; }
    const std::string& BitAmount() const { return bitAmount; }
    const std::string& NormalAmount() const { return normalAmount; }
    const std::string& PlentyAmount() const { return plentyAmount; }

private:
    // Lets Columns() take pointers to the private members.
    friend class LuckyWheelCoinTable;
    int id = 0;
    // Text can hold amounts beyond the range of an int.
    std::string bitAmount;
    std::string normalAmount;
    std::string plentyAmount;
};

// Coin prizes of the lucky wheel by highest car level owned (file "LuckyWheelCoin"). Amounts are
// decimal text.
class LuckyWheelCoinTable : public Table<LuckyWheelCoinTable, LuckyWheelCoinTableRow> {
public:
    static constexpr const char* FileName = "LuckyWheelCoin";
    static constexpr const char* ClassName = "LuckyWheelCoinTable";
    static auto Columns() {
        // BigColumn changes only the schema type; the value is read as a plain string.
        return std::make_tuple(Column("Id", &Row::id), BigColumn("BitAmount", &Row::bitAmount),
                               BigColumn("NormalAmount", &Row::normalAmount),
                               BigColumn("PlentyAmount", &Row::plentyAmount));
    }
};

}  // namespace game
