#include "game/data/tables/TableSchema.h"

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

const std::vector<TableSchema>& TableSchema::All() {
    using T = TableColumnType;
    static const std::vector<TableSchema> schemas = {
        {"AINames", "AINamesTable", {{"Id", T::Int}, {"Name", T::String}}},
        {"Level",
         "LevelTable",
         {{"Id", T::Int},
          {"RequiresExp", T::BigInteger},
          {"RewardCoin", T::BigInteger},
          {"RewardDiamond", T::Int},
          {"CarSlot", T::Int}}},
        {"Unit", "UnitTable", {{"Id", T::Int}, {"Unit", T::String}}},
        {"Vehicle",
         "VehicleTable",
         {{"Id", T::Int},
          {"Speed", T::Int},
          {"Acceleration", T::Int},
          {"MergeExpReward", T::BigInteger},
          {"CoinEarning", T::BigInteger},
          {"Icon", T::String},
          {"Model", T::String},
          {"CollideCoinEarning", T::BigInteger},
          {"OverTakeOrFinishRaceCoinEarning", T::BigInteger},
          {"OfflineCoinEarningMaxSeconds", T::Int},
          {"LowAiLevelRangeList", T::IntList, 2},
          {"HighAiLevelRangeList", T::IntList, 2},
          {"QuickBuyCarLevel", T::Int},
          {"DiamondPrice", T::Int}}},
        {"VehicleGoldPrice",
         "VehicleGoldPriceTable",
         {{"Id", T::Int}, {"BuyPricesList", T::BigIntegerList}, {"PriceIncreaseWhenMax", T::BigInteger}}},
        {"LuckyWheelCoin",
         "LuckyWheelCoinTable",
         {{"Id", T::Int},
          {"BitAmount", T::BigInteger},
          {"NormalAmount", T::BigInteger},
          {"PlentyAmount", T::BigInteger}}},
        {"LuckyWheelProbability",
         "LuckyWheelProbabilityTable",
         {{"Id", T::Int}, {"MediumProbability", T::Int}, {"BetterProbability", T::Int}}},
    };
    return schemas;
}

const TableSchema* TableSchema::Find(std::string_view name) {
    for (const TableSchema& schema : All()) {
        if (schema.name == name) return &schema;
    }
    return nullptr;
}

}  // namespace game
