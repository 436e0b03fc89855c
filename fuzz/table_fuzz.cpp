// Any bytes as any of the seven tables: the parse either takes the file whole or throws a
// TableFormatException and leaves the table empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/TableFormatException.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"

namespace {

// Feeds raw bytes to one table parser and checks the table's static state afterwards. The first
// input byte selects the table and Parse receives the rest. Rows live in static members and last
// between runs, so a refused input must also clear what an earlier accepted one left.
template <class T>
void Parse(const uint8_t* data, size_t size) {
    try {
        T::Parse(data, size);
    } catch (const game::TableFormatException&) {
        if (!T::valueList.empty() || !T::valueDic.empty()) std::abort();  // refused, yet rows stayed
        return;
    }
    // A repeated id would give two list rows but one index entry, so the counts must agree.
    if (T::valueList.size() != T::valueDic.size()) std::abort();
    for (const auto& row : T::valueList) {
        // Each listed row must be reachable by its own id.
        if (T::Find(row.Id()) == nullptr) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Read before the pointer moves on. For example, 9 % 7 is 2, which selects UnitTable.
    const uint8_t which = data[0] % 7;
    ++data;
    --size;
    switch (which) {
        case 0:
            Parse<game::AINamesTable>(data, size);
            break;
        case 1:
            Parse<game::LevelTable>(data, size);
            break;
        case 2:
            Parse<game::UnitTable>(data, size);
            break;
        case 3:
            Parse<game::VehicleTable>(data, size);
            break;
        case 4:
            Parse<game::VehicleGoldPriceTable>(data, size);
            break;
        case 5:
            Parse<game::LuckyWheelCoinTable>(data, size);
            break;
        // Takes the remaining value, 6; another table needs a larger modulus as well as a case.
        default:
            Parse<game::LuckyWheelProbabilityTable>(data, size);
            break;
    }
    return 0;
}
