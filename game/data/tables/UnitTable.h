#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Display units, one row per power of one thousand: id 0 for plain numbers, 1 for thousands, …
// (file "Unit").
class UnitTable {
public:
    class Row {
    public:
        int Id() const { return id; }
        const std::string& Unit() const { return unit; }

    private:
        friend class UnitTable;
        int id = 0;
        std::string unit;
    };

    static const std::vector<Row>& valueList;
    static const std::unordered_map<int, Row>& valueDic;

    // Replaces the table with the rows of the file; throws TableFormatException on a broken file.
    static void Parse(const std::vector<uint8_t>& bytes);
    static void Parse(const uint8_t* data, size_t size);
    // The row with that id, or null.
    static const Row* Find(int id);
};

}  // namespace game
