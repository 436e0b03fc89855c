/*
 * Fills a row list and an id map with car coin prices and looks rows up by id. Both containers
 * live here, and valueList and valueDic are read-only views of them, so they show whatever was
 * parsed last.
 */
#include "game/data/tables/VehicleGoldPriceTable.h"

#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<VehicleGoldPriceTable::Row> rows;
std::unordered_map<int, VehicleGoldPriceTable::Row> rowsById;
}  // namespace

const std::vector<VehicleGoldPriceTable::Row>& VehicleGoldPriceTable::valueList = rows;
const std::unordered_map<int, VehicleGoldPriceTable::Row>& VehicleGoldPriceTable::valueDic = rowsById;

void VehicleGoldPriceTable::Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

void VehicleGoldPriceTable::Parse(const uint8_t* data, size_t size) {
    // Columns are read in stored order. Prices stay decimal text at this stage.
    TableReader::ParseRows("VehicleGoldPriceTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        row.id = reader.ReadInt("Id");
        row.buyPricesList = reader.ReadStringList("BuyPricesList");
        row.priceIncreaseWhenMax = reader.ReadString("PriceIncreaseWhenMax");
        return row;
    });
}

// The pointer leads into the map's own row, or is null for an unknown id.
const VehicleGoldPriceTable::Row* VehicleGoldPriceTable::Find(int id) {
    auto it = rowsById.find(id);
    return it == rowsById.end() ? nullptr : &it->second;
}

}  // namespace game
