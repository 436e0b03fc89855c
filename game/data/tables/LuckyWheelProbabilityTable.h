#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Draw weights of the lucky wheel, one row per prize slot in slot order (file
// "LuckyWheelProbability").
class LuckyWheelProbabilityTable {
public:
    class Row {
    public:
        int Id() const { return id; }
        // Weight in an ordinary draw and in a draw with better odds.
        int MediumProbability() const { return mediumProbability; }
        int BetterProbability() const { return betterProbability; }

    private:
        friend class LuckyWheelProbabilityTable;
        int id = 0;
        int mediumProbability = 0;
        int betterProbability = 0;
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
