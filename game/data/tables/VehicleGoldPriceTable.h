#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Coin prices of cars, one row per car level (file "VehicleGoldPrice"). Prices are decimal text.
class VehicleGoldPriceTable {
public:
    class Row {
    public:
        int Id() const { return id; }
        // Price of the 1st, 2nd, 3rd … purchase of this level.
        const std::vector<std::string>& BuyPricesList() const { return buyPricesList; }
        // Added for every purchase beyond the list.
        const std::string& PriceIncreaseWhenMax() const { return priceIncreaseWhenMax; }

    private:
        friend class VehicleGoldPriceTable;
        int id = 0;
        std::vector<std::string> buyPricesList;
        std::string priceIncreaseWhenMax;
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
