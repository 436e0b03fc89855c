#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/data/tables/TableReader.h"
#include "game/data/tables/TableSchema.h"

namespace game {

// One stored column: its name, how it is stored and the row member it fills.
template <class Row, class T>
struct TableField {
    const char* name;
    T Row::*member;
    TableColumnType type;
    int exactCount = -1;
};

// A column stored as its member's type: int, string, list of int, list of string.
template <class Row, class T>
constexpr TableField<Row, T> Column(const char* name, T Row::*member, int exactCount = -1) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<std::string>>,
                  "a table column is an int, a string or a list of either");
    if constexpr (std::is_same_v<T, int>) return {name, member, TableColumnType::Int, exactCount};
    if constexpr (std::is_same_v<T, std::string>) return {name, member, TableColumnType::String, exactCount};
    if constexpr (std::is_same_v<T, std::vector<int>>)
        return {name, member, TableColumnType::IntList, exactCount};
    if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return {name, member, TableColumnType::StringList, exactCount};
}

// A decimal big number (or a list of them) stored as text; the sheet checks the digits.
template <class Row, class T>
constexpr TableField<Row, T> BigColumn(const char* name, T Row::*member) {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::string>>);
    if constexpr (std::is_same_v<T, std::string>) return {name, member, TableColumnType::BigInteger};
    if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return {name, member, TableColumnType::BigIntegerList};
}

// The static half every table shares. A table is its row class and one list of columns:
//
//     class UnitTable : public Table<UnitTable, UnitTableRow> {
//     public:
//         static constexpr const char* FileName = "Unit";
//         static constexpr const char* ClassName = "UnitTable";
//         static constexpr auto Columns() { return std::make_tuple(Column("Id", &Row::id), …); }
//     };
//
// The columns drive both the reading of the file and the schema the sheet writer follows.
template <class Derived, class RowType>
class Table {
    static inline std::vector<RowType> rows;
    static inline std::unordered_map<int, RowType> rowsById;

public:
    using Row = RowType;

    static inline const std::vector<Row>& valueList = rows;
    static inline const std::unordered_map<int, Row>& valueDic = rowsById;

    // Replaces the table with the rows of the file. A file that does not parse whole (a short
    // read, a bad count or length, a duplicate id, bytes after the last row) throws a
    // TableFormatException and leaves the table empty: rules must never run on part of a table.
    static void Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }
    static void Parse(const uint8_t* data, size_t size) {
        rows.clear();
        rowsById.clear();
        try {
            ReadRows(data, size);
        } catch (...) {
            rows.clear();
            rowsById.clear();
            throw;
        }
    }

    // The row with that id, or null.
    static const Row* Find(int id) {
        auto it = rowsById.find(id);
        return it == rowsById.end() ? nullptr : &it->second;
    }

    static TableSchema Schema() {
        TableSchema schema{Derived::FileName, Derived::ClassName, {}};
        std::apply(
            [&](const auto&... field) {
                (schema.columns.push_back({field.name, field.type, field.exactCount}), ...);
            },
            Derived::Columns());
        return schema;
    }

private:
    static void ReadRows(const uint8_t* data, size_t size) {
        TableReader reader(Derived::ClassName, data, size);
        const int count = reader.ReadRowCount();
        const auto columns = Derived::Columns();
        // Every row takes at least its 4-byte id, so a broken count cannot reserve gigabytes.
        const size_t expected = std::min(static_cast<size_t>(count), size / 4);
        rows.reserve(expected);
        rowsById.reserve(expected);
        for (int i = 0; i < count; ++i) {
            reader.BeginRow(i);
            Row& row = rows.emplace_back();
            std::apply([&](const auto&... field) { (ReadField(reader, row, field), ...); }, columns);
            if (!rowsById.emplace(row.Id(), row).second)
                reader.FailAtRow("duplicate Id " + std::to_string(row.Id()));
        }
        reader.ExpectEnd();
    }

    template <class T>
    static void ReadField(TableReader& reader, Row& row, const TableField<Row, T>& field) {
        if constexpr (std::is_same_v<T, int>) row.*field.member = reader.ReadInt(field.name);
        if constexpr (std::is_same_v<T, std::string>) row.*field.member = reader.ReadString(field.name);
        if constexpr (std::is_same_v<T, std::vector<int>>) row.*field.member = reader.ReadIntList(field.name);
        if constexpr (std::is_same_v<T, std::vector<std::string>>)
            row.*field.member = reader.ReadStringList(field.name);
    }
};

}  // namespace game
