#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

    // A table file ends with its last row; anything after it means the file is not what the
    // counts say it is.
    void ExpectEnd() const;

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
