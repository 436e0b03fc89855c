#include "game/data/tables/AINamesTable.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/data/tables/TableReader.h"

namespace game {

namespace {
std::vector<AINamesTable::Row> rows;
std::unordered_map<int, AINamesTable::Row> rowsById;
}  // namespace

const std::vector<AINamesTable::Row>& AINamesTable::valueList = rows;
const std::unordered_map<int, AINamesTable::Row>& AINamesTable::valueDic = rowsById;

void AINamesTable::Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

void AINamesTable::Parse(const uint8_t* data, size_t size) {
    TableReader::ParseRows("AINamesTable", data, size, rows, rowsById, [](TableReader& reader) {
        Row row;
        row.id = reader.ReadInt("Id");
        row.name = reader.ReadString("Name");
        return row;
    });
}

const AINamesTable::Row* AINamesTable::Find(int id) {
    auto it = rowsById.find(id);
    return it == rowsById.end() ? nullptr : &it->second;
}

const std::string& AINamesTable::GetRandomName() {
    if (rows.empty()) throw std::out_of_range("AINamesTable has no rows");
    const int index = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(rows.size()));
    return rows[static_cast<size_t>(index)].Name();
}

}  // namespace game
