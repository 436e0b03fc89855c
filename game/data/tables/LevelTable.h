#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// One row per player level (file "Level"). Big numbers are kept as decimal text; convert them
// with NumberUtility::ToBigInteger where they are used.
class LevelTable {
public:
    class Row {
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

    static const std::vector<Row>& valueList;
    static const std::unordered_map<int, Row>& valueDic;

    // Replaces the table with the rows of the file; throws TableFormatException on a broken file.
    static void Parse(const std::vector<uint8_t>& bytes);
    static void Parse(const uint8_t* data, size_t size);
    // The row with that id, or null.
    static const Row* Find(int id);
};

}  // namespace game
