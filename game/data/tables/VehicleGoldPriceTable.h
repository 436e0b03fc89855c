#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class VehicleGoldPriceTableRow {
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

// Coin prices of cars, one row per car level (file "VehicleGoldPrice"). Prices are decimal text.
class VehicleGoldPriceTable : public Table<VehicleGoldPriceTable, VehicleGoldPriceTableRow> {
public:
    static constexpr const char* FileName = "VehicleGoldPrice";
    static constexpr const char* ClassName = "VehicleGoldPriceTable";
    static auto Columns() {
        return std::make_tuple(Column("Id", &Row::id), BigColumn("BuyPricesList", &Row::buyPricesList),
                               BigColumn("PriceIncreaseWhenMax", &Row::priceIncreaseWhenMax));
    }
};

}  // namespace game
