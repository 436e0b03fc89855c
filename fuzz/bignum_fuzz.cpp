// Any text as a big number: parsing is bounded, text round-trips, and the display form either
// names the number with a unit of the table or says the table has none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/UnitTable.h"

namespace {

// Units for ids 0..9: "", K, M, B, T and five more.
void LoadUnits() {
    std::vector<uint8_t> bytes = {10, 0, 0, 0};
    const char* units[] = {"", "K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae"};
    for (int id = 0; id < 10; ++id) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(id) >> shift));
        const std::string unit = units[id];
        bytes.push_back(uint8_t(unit.size()));
        bytes.push_back(0);
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    }
    game::UnitTable::Parse(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = (LoadUnits(), true);
    (void)loaded;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool valid = game::NumberUtility::IsBigIntegerText(text);
    game::BigInteger value;
    try {
        value = game::NumberUtility::ToBigInteger(text);
    } catch (const std::invalid_argument&) {
        if (valid) std::abort();
        return 0;
    }
    if (!valid) std::abort();
    if (game::NumberUtility::ToBigInteger(value.str()) != value) std::abort();
    try {
        const std::string shown = game::NumberUtility::ToUnitString(value);
        if (shown.empty()) std::abort();
    } catch (const std::out_of_range&) {
    }
    const game::BigInteger scaled = game::NumberUtility::Multiply(value, 1.5f);
    (void)scaled;
    return 0;
}
