#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class VehicleTableRow {
public:
    int Id() const { return id; }
    // Ratings, shown as fractions of the last row's.
    int Speed() const { return speed; }
    int Acceleration() const { return acceleration; }
    // Experience for merging into this level.
    const std::string& MergeExpReward() const { return mergeExpReward; }
    // Coins one parked car earns per idle interval.
    const std::string& CoinEarning() const { return coinEarning; }
    // Sprite name under "Car/" and the model asset name.
    const std::string& Icon() const { return icon; }
    const std::string& Model() const { return model; }
    // Race coins per destroyed car, and per overtaking and for finishing, when this is the
    // highest level owned.
    const std::string& CollideCoinEarning() const { return collideCoinEarning; }
    const std::string& OverTakeOrFinishRaceCoinEarning() const { return overTakeOrFinishRaceCoinEarning; }
    // Longest absence offline earnings pay for, seconds.
    int OfflineCoinEarningMaxSeconds() const { return offlineCoinEarningMaxSeconds; }
    // [lowest, highest] car levels of the weaker and the stronger computer cars.
    const std::vector<int>& LowAiLevelRangeList() const { return lowAiLevelRangeList; }
    const std::vector<int>& HighAiLevelRangeList() const { return highAiLevelRangeList; }
    // Level the quick-buy button offers when this is the highest level owned.
    int QuickBuyCarLevel() const { return quickBuyCarLevel; }
    int DiamondPrice() const { return diamondPrice; }

private:
    friend class VehicleTable;
    int id = 0;
    int speed = 0;
    int acceleration = 0;
    std::string mergeExpReward;
    std::string coinEarning;
    std::string icon;
    std::string model;
    std::string collideCoinEarning;
    std::string overTakeOrFinishRaceCoinEarning;
    int offlineCoinEarningMaxSeconds = 0;
    std::vector<int> lowAiLevelRangeList;
    std::vector<int> highAiLevelRangeList;
    int quickBuyCarLevel = 0;
    int diamondPrice = 0;
};

// One row per car level (file "Vehicle"). Big numbers are kept as decimal text; convert them with
// NumberUtility::ToBigInteger where they are used.
class VehicleTable : public Table<VehicleTable, VehicleTableRow> {
public:
    static constexpr const char* FileName = "Vehicle";
    static constexpr const char* ClassName = "VehicleTable";
    static auto Columns() {
        return std::make_tuple(
            Column("Id", &Row::id), Column("Speed", &Row::speed), Column("Acceleration", &Row::acceleration),
            BigColumn("MergeExpReward", &Row::mergeExpReward), BigColumn("CoinEarning", &Row::coinEarning),
            Column("Icon", &Row::icon), Column("Model", &Row::model),
            BigColumn("CollideCoinEarning", &Row::collideCoinEarning),
            BigColumn("OverTakeOrFinishRaceCoinEarning", &Row::overTakeOrFinishRaceCoinEarning),
            Column("OfflineCoinEarningMaxSeconds", &Row::offlineCoinEarningMaxSeconds),
            Column("LowAiLevelRangeList", &Row::lowAiLevelRangeList, 2),
            Column("HighAiLevelRangeList", &Row::highAiLevelRangeList, 2),
            Column("QuickBuyCarLevel", &Row::quickBuyCarLevel), Column("DiamondPrice", &Row::diamondPrice));
    }

    // The id of the last row in file order: the highest car level. Throws std::out_of_range when
    // the table is empty.
    static int MaximumVehicleLevel();
};

}  // namespace game
