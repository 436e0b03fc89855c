/*
 * Walks a little-endian table file from front to back and throws a TableFormatException at the
 * first value that does not fit. All reads share one position, so columns must be read in file
 * order. The caller reads the row count, calls BeginRow before each row's columns, and finishes
 * with ExpectEnd. The raw integer readers check nothing; the methods that call them first make
 * sure enough bytes are left.
 */
#include "game/data/tables/TableReader.h"

#include "game/data/tables/TableFormatException.h"

namespace game {

TableReader::TableReader(std::string tableName, const uint8_t* data, size_t size)
    : tableName(std::move(tableName)), data(data), size(size) {}

int TableReader::ReadRowCount() {
    position = 0;
    Need(nullptr, 4, "the row count");
    const auto count = static_cast<int32_t>(ReadUInt32());
    if (count < 0) Fail(nullptr, "row count " + std::to_string(count) + " is negative");
    return count;
}

void TableReader::BeginRow(int index) {
    rowIndex = index;
    rowStart = position;
}

int32_t TableReader::ReadInt(const char* column) {
    Need(column, 4, "an int");
    return static_cast<int32_t>(ReadUInt32());
}

std::string TableReader::ReadString(const char* column) { return ReadStringBody(column); }

std::vector<int32_t> TableReader::ReadIntList(const char* column) {
    const int32_t count = ReadCount(column, 4);
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) values.push_back(static_cast<int32_t>(ReadUInt32()));
    return values;
}

std::vector<std::string> TableReader::ReadStringList(const char* column) {
    // An empty string still takes its 2-byte length, so a count of 10 needs at least 20 bytes
    // left. Each string then checks its own length.
    const int32_t count = ReadCount(column, 2);
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) values.push_back(ReadStringBody(column));
    return values;
}

// Reports the start of the row, for faults that concern the row as a whole. Index 0 is shown as
// row 1.
void TableReader::FailAtRow(const std::string& what) const {
    throw TableFormatException(tableName + ": row " + std::to_string(rowIndex + 1) + " at offset " +
                               std::to_string(rowStart) + ": " + what);
}

void TableReader::ExpectEnd() const {
    if (position != size) {
        throw TableFormatException(tableName + ": offset " + std::to_string(position) + ": " +
                                   std::to_string(size - position) + " bytes after the last row");
    }
}

void TableReader::Fail(const char* column, const std::string& what) const {
    std::string where = tableName + ": ";
    if (rowIndex >= 0) where += "row " + std::to_string(rowIndex + 1) + ", ";
    if (column) where += "column " + std::string(column) + ", ";
    throw TableFormatException(where + "offset " + std::to_string(position) + ": " + what);
}

void TableReader::Need(const char* column, size_t bytes, const char* what) const {
    // Subtracting cannot wrap while position stays within size, whereas position + bytes could
    // overflow.
    if (size - position < bytes) {
        Fail(column, std::string("needs ") + std::to_string(bytes) + " bytes for " + what + ", " +
                         std::to_string(size - position) + " left");
    }
}

uint32_t TableReader::ReadUInt32() {
    const uint8_t* p = data + position;
    position += 4;
    // Bytes 2C 01 00 00 give 300 on any host byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int16_t TableReader::ReadInt16() {
    const uint8_t* p = data + position;
    position += 2;
    // The length is signed, so a string holds at most 32767 bytes and FF FF reads as -1.
    return static_cast<int16_t>(uint16_t(p[0]) | uint16_t(p[1]) << 8);
}

std::string TableReader::ReadStringBody(const char* column) {
    Need(column, 2, "a string length");
    const int16_t length = ReadInt16();
    if (length < 0) {
        // Steps back so the reported offset is that of the length itself.
        position -= 2;
        Fail(column, "string length " + std::to_string(length) + " is negative");
    }
    Need(column, static_cast<size_t>(length), "the string");
    std::string text(reinterpret_cast<const char*>(data + position), static_cast<size_t>(length));
    position += static_cast<size_t>(length);
    return text;
}

int32_t TableReader::ReadCount(const char* column, size_t minElementBytes) {
    Need(column, 4, "a list count");
    const auto count = static_cast<int32_t>(ReadUInt32());
    if (count < 0) {
        position -= 4;
        Fail(column, "list count " + std::to_string(count) + " is negative");
    }
    // Checked before anything is allocated, so a broken count cannot ask for gigabytes.
    Need(column, static_cast<size_t>(count) * minElementBytes, "the list");
    return count;
}

}  // namespace game
