/*
 * Decodes the wheel's coin rows from binary data and serves them as a list or by id.
 */
#include "game/data/tables/LuckyWheelCoinTable.h"

#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<LuckyWheelCoinTable::Row> rows;
std::unordered_map<int, LuckyWheelCoinTable::Row> rowsById;
}  // namespace

const std::vector<LuckyWheelCoinTable::Row>& LuckyWheelCoinTable::valueList = rows;
const std::unordered_map<int, LuckyWheelCoinTable::Row>& LuckyWheelCoinTable::valueDic = rowsById;

void LuckyWheelCoinTable::Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

void LuckyWheelCoinTable::Parse(const uint8_t* data, size_t size) {
    TableReader::ParseRows("LuckyWheelCoinTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        row.id = reader.ReadInt("Id");
        // The amounts stay text here, with no check of their digits. Their order must match the
        // file: all three are strings, so a swap would raise no error and only exchange the
        // amounts.
        row.bitAmount = reader.ReadString("BitAmount");
        row.normalAmount = reader.ReadString("NormalAmount");
        row.plentyAmount = reader.ReadString("PlentyAmount");
        return row;
    });
}

// An unknown id gives null, so check before use.
const LuckyWheelCoinTable::Row* LuckyWheelCoinTable::Find(int id) {
    auto it = rowsById.find(id);
    return it == rowsById.end() ? nullptr : &it->second;
}

}  // namespace game
