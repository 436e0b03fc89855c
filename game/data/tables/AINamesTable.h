#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Driver names shown over the computer cars (file "AINames").
class AINamesTable {
public:
    class Row {
    public:
        int Id() const { return id; }
        const std::string& Name() const { return name; }

    private:
        friend class AINamesTable;
        int id = 0;
        std::string name;
    };

    static const std::vector<Row>& valueList;
    static const std::unordered_map<int, Row>& valueDic;

    // Replaces the table with the rows of the file; throws TableFormatException on a broken file.
    static void Parse(const std::vector<uint8_t>& bytes);
    static void Parse(const uint8_t* data, size_t size);
    // The row with that id, or null.
    static const Row* Find(int id);

    // The name of a row drawn uniformly by list position; throws std::out_of_range when empty.
    static const std::string& GetRandomName();
};

}  // namespace game
