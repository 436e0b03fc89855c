/*
 * Decodes level rows from binary data into a list and a lookup by id, both exposed read-only.
 */
#include "game/data/tables/LevelTable.h"

#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<LevelTable::Row> rows;
std::unordered_map<int, LevelTable::Row> rowsById;
}  // namespace

const std::vector<LevelTable::Row>& LevelTable::valueList = rows;
const std::unordered_map<int, LevelTable::Row>& LevelTable::valueDic = rowsById;

void LevelTable::Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

void LevelTable::Parse(const uint8_t* data, size_t size) {
    TableReader::ParseRows("LevelTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        // The reader only moves forward, so these reads must keep the column order of the file;
        // swapping two would decode one field from another's bytes.
        row.id = reader.ReadInt("Id");
        row.requiresExp = reader.ReadString("RequiresExp");
        row.rewardCoin = reader.ReadString("RewardCoin");
        row.rewardDiamond = reader.ReadInt("RewardDiamond");
        row.carSlot = reader.ReadInt("CarSlot");
        return row;
    });
}

const LevelTable::Row* LevelTable::Find(int id) {
    auto it = rowsById.find(id);
    // Points into the lookup, not the list.
    return it == rowsById.end() ? nullptr : &it->second;
}

}  // namespace game
