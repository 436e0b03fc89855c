/*
 * Picks a random name from the loaded rows.
 */
#include "game/data/tables/AINamesTable.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace game {

const std::string& AINamesTable::GetRandomName() {
    if (valueList.empty()) throw std::out_of_range("AINamesTable has no rows");
    // The returned reference points into the row list, so parsing the table again invalidates it.
    const int index = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(valueList.size()));
    return valueList[static_cast<size_t>(index)].Name();
}

}  // namespace game
