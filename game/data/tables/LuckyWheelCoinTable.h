#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Coin prizes of the lucky wheel by highest car level owned (file "LuckyWheelCoin"). Amounts are
// decimal text.
class LuckyWheelCoinTable {
public:
    class Row {
    public:
        int Id() const { return id; }
        const std::string& BitAmount() const { return bitAmount; }
        const std::string& NormalAmount() const { return normalAmount; }
        const std::string& PlentyAmount() const { return plentyAmount; }

    private:
        friend class LuckyWheelCoinTable;
        int id = 0;
        std::string bitAmount;
        std::string normalAmount;
        std::string plentyAmount;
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
