/*
 * Decodes the wheel's draw weights from binary data and serves them as a list or by id.
 */
#include "game/data/tables/LuckyWheelProbabilityTable.h"

#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<LuckyWheelProbabilityTable::Row> rows;
std::unordered_map<int, LuckyWheelProbabilityTable::Row> rowsById;
}  // namespace

const std::vector<LuckyWheelProbabilityTable::Row>& LuckyWheelProbabilityTable::valueList = rows;
const std::unordered_map<int, LuckyWheelProbabilityTable::Row>& LuckyWheelProbabilityTable::valueDic =
    rowsById;

void LuckyWheelProbabilityTable::Parse(const std::vector<uint8_t>& bytes) {
    Parse(bytes.data(), bytes.size());
}

void LuckyWheelProbabilityTable::Parse(const uint8_t* data, size_t size) {
    TableReader::ParseRows("LuckyWheelProbabilityTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        row.id = reader.ReadInt("Id");
        // Both weights are 4-byte ints, so reading them in the wrong order would raise no error
        // and only exchange the two odds. Nothing here checks their sign or sum.
        row.mediumProbability = reader.ReadInt("MediumProbability");
        row.betterProbability = reader.ReadInt("BetterProbability");
        return row;
    });
}

// Looks up by id, not by list position; an unknown id gives null.
const LuckyWheelProbabilityTable::Row* LuckyWheelProbabilityTable::Find(int id) {
    auto it = rowsById.find(id);
    return it == rowsById.end() ? nullptr : &it->second;
}

}  // namespace game
