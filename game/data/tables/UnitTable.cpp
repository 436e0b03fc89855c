/*
 * Loads the unit rows into a list and an id map private to this source, which the class exposes
 * through read-only references.
 */
#include "game/data/tables/UnitTable.h"

#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<UnitTable::Row> rows;
std::unordered_map<int, UnitTable::Row> rowsById;
}  // namespace

const std::vector<UnitTable::Row>& UnitTable::valueList = rows;
const std::unordered_map<int, UnitTable::Row>& UnitTable::valueDic = rowsById;

void UnitTable::Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

void UnitTable::Parse(const uint8_t* data, size_t size) {
    // The reads must follow the stored column order; the names passed along do not select a
    // column.
    TableReader::ParseRows("UnitTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        row.id = reader.ReadInt("Id");
        row.unit = reader.ReadString("Unit");
        return row;
    });
}

// Returns null for an unknown id.
const UnitTable::Row* UnitTable::Find(int id) {
    auto it = rowsById.find(id);
    return it == rowsById.end() ? nullptr : &it->second;
}

}  // namespace game
