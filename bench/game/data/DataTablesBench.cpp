/*
 * Times big number formatting, big number parsing and the parsing of seven data tables. The table
 * files are read into memory before the timed loops, so disk access is not part of the figures.
 * Parsing goes through static calls whose results are not kept here.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"

namespace {

// Takes the bare table name: "Unit" reads Assets/Game/Table/Unit.bytes under the asset root.
// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<uint8_t> BuiltTable(const std::string& name) {
    std::ifstream in(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Table/" + name + ".bytes",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ToUnitString40Digits(benchmark::State& state) {
    // ToUnitString receives only the number, so the unit table is loaded beforehand.
    game::UnitTable::Parse(BuiltTable("Unit"));
    // Converted once outside the loop, which leaves only the formatting to be timed.
    const game::BigInteger value =
        game::NumberUtility::ToBigInteger("1234567890123456789012345678901234567890");
    for (auto _ : state) benchmark::DoNotOptimize(game::NumberUtility::ToUnitString(value));
}
BENCHMARK(BM_ToUnitString40Digits);

void BM_ToBigInteger40Digits(benchmark::State& state) {
    const std::string text = "1234567890123456789012345678901234567890";
    for (auto _ : state) benchmark::DoNotOptimize(game::NumberUtility::ToBigInteger(text));
}
BENCHMARK(BM_ToBigInteger40Digits);

void BM_ParseAllSevenTables(benchmark::State& state) {
    const auto names = BuiltTable("AINames"), level = BuiltTable("Level"), unit = BuiltTable("Unit"),
               vehicle = BuiltTable("Vehicle"), prices = BuiltTable("VehicleGoldPrice"),
               wheelCoin = BuiltTable("LuckyWheelCoin"),
               wheelProbability = BuiltTable("LuckyWheelProbability");
    for (auto _ : state) {
        game::AINamesTable::Parse(names);
        game::LevelTable::Parse(level);
        game::UnitTable::Parse(unit);
        game::VehicleTable::Parse(vehicle);
        game::VehicleGoldPriceTable::Parse(prices);
        game::LuckyWheelCoinTable::Parse(wheelCoin);
        game::LuckyWheelProbabilityTable::Parse(wheelProbability);
    }
    // Bytes of one pass over the seven files times the number of passes, so the throughput is that
    // of the whole set and a large table weighs more than a small one.
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(names.size() + level.size() + unit.size() + vehicle.size() +
                                    prices.size() + wheelCoin.size() + wheelProbability.size()));
}
BENCHMARK(BM_ParseAllSevenTables);

}  // namespace
