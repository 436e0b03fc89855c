#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// Reads one table file: an int32 row count, then the rows' columns one after another, all
// little-endian. Every read is checked against the end of the buffer; a fault throws a
// TableFormatException naming the table, the row, the column and the offset.
class TableReader {
public:
    TableReader(std::string tableName, const uint8_t* data, size_t size);

    int ReadRowCount();
    void BeginRow(int rowIndex);

    int32_t ReadInt(const char* column);
    std::string ReadString(const char* column);
    std::vector<int32_t> ReadIntList(const char* column);
    std::vector<std::string> ReadStringList(const char* column);

    [[noreturn]] void FailAtRow(const std::string& what) const;

    // The common Parse of every table: empties both collections, then reads each row with
    // readRow and files it under its id. A duplicate id fails at its row; the rows before it stay.
    template <class Row, class ReadRow>
    static void ParseRows(const char* tableName, const uint8_t* data, size_t size, std::vector<Row>& list,
                          std::unordered_map<int, Row>& dic, ReadRow readRow) {
        list.clear();
        dic.clear();
        TableReader reader(tableName, data, size);
        const int count = reader.ReadRowCount();
        for (int i = 0; i < count; ++i) {
            reader.BeginRow(i);
            Row row = readRow(reader);
            const int id = row.Id();
            list.push_back(row);
            if (!dic.emplace(id, std::move(row)).second) {
                list.pop_back();
                reader.FailAtRow("duplicate Id " + std::to_string(id));
            }
        }
    }

private:
    [[noreturn]] void Fail(const char* column, const std::string& what) const;
    void Need(const char* column, size_t bytes, const char* what) const;
    uint32_t ReadUInt32();
    int16_t ReadInt16();
    std::string ReadStringBody(const char* column);
    int32_t ReadCount(const char* column, size_t minElementBytes);

    std::string tableName;
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    int rowIndex = -1;
    size_t rowStart = 0;
};

}  // namespace game
