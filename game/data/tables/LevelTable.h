#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class LevelTableRow {
public:
    int Id() const { return id; }
    // Experience needed at this level to reach the next one.
    const std::string& RequiresExp() const { return requiresExp; }
    // Coins and diamonds given on reaching this level.
    const std::string& RewardCoin() const { return rewardCoin; }
    int RewardDiamond() const { return rewardDiamond; }
    // Garage slots at this level; informational, the slot rule lives in the save data.
    int CarSlot() const { return carSlot; }

private:
    friend class LevelTable;
    int id = 0;
    std::string requiresExp;
    std::string rewardCoin;
    int rewardDiamond = 0;
    int carSlot = 0;
};

// One row per player level (file "Level"). Big numbers are kept as decimal text; convert them
// with NumberUtility::ToBigInteger where they are used.
class LevelTable : public Table<LevelTable, LevelTableRow> {
public:
    static constexpr const char* FileName = "Level";
    static constexpr const char* ClassName = "LevelTable";
    static auto Columns() {
        return std::make_tuple(Column("Id", &Row::id), BigColumn("RequiresExp", &Row::requiresExp),
                               BigColumn("RewardCoin", &Row::rewardCoin),
                               Column("RewardDiamond", &Row::rewardDiamond),
                               Column("CarSlot", &Row::carSlot));
    }
};

}  // namespace game
