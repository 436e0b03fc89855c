#pragma once

#include <tuple>

#include "game/data/tables/Table.h"

namespace game {

class DailyRewardTableRow {
public:
    // Day of the week's calendar, 1 to 7.
    int Id() const { return id; }
    // Coins worth this many minutes of the garage's idle income at the moment of the claim.
    int IncomeMinutes() const { return incomeMinutes; }
    int Diamonds() const { return diamonds; }
    // Gift boxes holding a car of the parachute's level.
    int GiftBoxes() const { return giftBoxes; }
    // A car: the best level whose first coin price is at most this many minutes of income
    // (never above the best car); 0 gives no car.
    int CarIncomeMinutes() const { return carIncomeMinutes; }

private:
    friend class DailyRewardTable;
    int id = 0;
    int incomeMinutes = 0;
    int diamonds = 0;
    int giftBoxes = 0;
    int carIncomeMinutes = 0;
};

// The seven days of the daily reward's calendar (file "DailyReward").
class DailyRewardTable : public Table<DailyRewardTable, DailyRewardTableRow> {
public:
    static constexpr const char* FileName = "DailyReward";
    static constexpr const char* ClassName = "DailyRewardTable";
    static auto Columns() {
        return std::make_tuple(Column("Id", &Row::id), Column("IncomeMinutes", &Row::incomeMinutes),
                               Column("Diamonds", &Row::diamonds), Column("GiftBoxes", &Row::giftBoxes),
                               Column("CarIncomeMinutes", &Row::carIncomeMinutes));
    }
};

}  // namespace game
