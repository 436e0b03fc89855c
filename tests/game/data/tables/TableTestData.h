#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/tables/TableSchema.h"
#include "game/data/tables/TableWriter.h"

namespace game::test {

// Builds table files byte by byte, for layouts the sheet writer refuses to produce.
class TableBytes {
public:
    TableBytes& Int(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(value) >> shift));
        return *this;
    }
    TableBytes& Short(int16_t value) {
        bytes.push_back(uint8_t(uint16_t(value)));
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
        return *this;
    }
    TableBytes& String(const std::string& text) {
        Short(int16_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    TableBytes& IntList(const std::vector<int32_t>& values) {
        Int(int32_t(values.size()));
        for (int32_t v : values) Int(v);
        return *this;
    }
    TableBytes& StringList(const std::vector<std::string>& values) {
        Int(int32_t(values.size()));
        for (const auto& v : values) String(v);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// A sheet compiled with the writer, for the schema of the given table file name.
inline std::vector<uint8_t> CompileSheet(const std::string& table, const std::string& sheet) {
    return TableWriter::WriteSheet(*TableSchema::Find(table), sheet, table + ".csv");
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table file the build wrote into the asset root.
inline std::vector<uint8_t> BuiltTable(const std::string& table) {
    return ReadFileBytes(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Table/" + table + ".bytes");
}

}  // namespace game::test
