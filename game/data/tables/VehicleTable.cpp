#include "game/data/tables/VehicleTable.h"

#include <stdexcept>

#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<VehicleTable::Row> rows;
std::unordered_map<int, VehicleTable::Row> rowsById;
}  // namespace

const std::vector<VehicleTable::Row>& VehicleTable::valueList = rows;
const std::unordered_map<int, VehicleTable::Row>& VehicleTable::valueDic = rowsById;

void VehicleTable::Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

void VehicleTable::Parse(const uint8_t* data, size_t size) {
    TableReader::ParseRows("VehicleTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        row.id = reader.ReadInt("Id");
        row.speed = reader.ReadInt("Speed");
        row.acceleration = reader.ReadInt("Acceleration");
        row.mergeExpReward = reader.ReadString("MergeExpReward");
        row.coinEarning = reader.ReadString("CoinEarning");
        row.icon = reader.ReadString("Icon");
        row.model = reader.ReadString("Model");
        row.collideCoinEarning = reader.ReadString("CollideCoinEarning");
        row.overTakeOrFinishRaceCoinEarning = reader.ReadString("OverTakeOrFinishRaceCoinEarning");
        row.offlineCoinEarningMaxSeconds = reader.ReadInt("OfflineCoinEarningMaxSeconds");
        row.lowAiLevelRangeList = reader.ReadIntList("LowAiLevelRangeList");
        row.highAiLevelRangeList = reader.ReadIntList("HighAiLevelRangeList");
        row.quickBuyCarLevel = reader.ReadInt("QuickBuyCarLevel");
        row.diamondPrice = reader.ReadInt("DiamondPrice");
        return row;
    });
}

const VehicleTable::Row* VehicleTable::Find(int id) {
    auto it = rowsById.find(id);
    return it == rowsById.end() ? nullptr : &it->second;
}

int VehicleTable::MaximumVehicleLevel() {
    if (rows.empty()) throw std::out_of_range("VehicleTable has no rows");
    return rows.back().Id();
}

}  // namespace game
