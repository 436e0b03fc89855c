/*
 * Reads a list of sounds from JSON text and looks them up by id. Parse checks the entries and
 * keeps clip paths only; the caller then sets the clips and calls BuildMap, and until that call
 * GetAudio finds nothing. The map points into the entry list, so the list must stay unchanged once
 * the map is built.
 */
#include "game/services/audio/SoundResourceSet.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonValues.h"

namespace game {

SoundResourceSet SoundResourceSet::Parse(const std::string& path, const std::string& text) {
    // The last argument turns a syntax error into a discarded value instead of an exception, so
    // the error thrown below can name the file.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw std::runtime_error(path + ": not a JSON object");
    const auto list = root.find("soundProperties");
    if (list == root.end() || !list->is_array())
        throw std::runtime_error(path + ": 'soundProperties' must be a list");
    SoundResourceSet set;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& item = (*list)[i];
        const std::string where = path + ": soundProperties[" + std::to_string(i) + "]";
        // Thrown outside the try block because the message already carries the position, which the
        // handler would add a second time.
        if (!item.is_object()) throw std::runtime_error(where + ": expected an object");
        try {
            Entry entry;
            entry.property.index = engine::JsonValues::Integer(item, "index", 0, 0, 1000);
            entry.property.volume = engine::JsonValues::Number(item, "volume", 1);
            entry.property.fadeInTime = engine::JsonValues::NonNegative(item, "fadeInTime", 0);
            entry.property.fadeOutTime = engine::JsonValues::NonNegative(item, "fadeOutTime", 0);
            entry.property.canDuplicate = engine::JsonValues::Flag(item, "canDuplicate", true);
            entry.property.isLoop = engine::JsonValues::Flag(item, "isLoop", false);
            entry.clipPath = engine::JsonValues::Text(item, "clip", "");
            if (entry.clipPath.empty()) throw std::runtime_error("'clip' is missing");
            if (entry.property.volume < 0 || entry.property.volume > 1)
                throw std::runtime_error("'volume' must lie in 0..1");
            // Compares with the entries accepted so far, so the error points at the later of two
            // entries with the same id.
            for (const Entry& other : set.soundProperties)
                if (other.property.index == entry.property.index)
                    throw std::runtime_error("id " + std::to_string(entry.property.index) + " is used twice");
            set.soundProperties.push_back(std::move(entry));
        } catch (const std::runtime_error& e) {
            // Puts file and position in front of the reason, giving for example "path:
            // soundProperties[2]: id 7 is used twice".
            throw std::runtime_error(where + ": " + e.what());
        }
    }
    return set;
}

void SoundResourceSet::BuildMap() {
    soundPropertyMap.clear();
    // The pointers aim at the vector's own storage. Adding entries may move that storage, and a
    // copied set would still point into the original, so either needs a new BuildMap.
    for (const Entry& entry : soundProperties) soundPropertyMap[entry.property.index] = &entry.property;
}

// An unknown id gives null, which SoundSystem's Play and StopPlay accept and ignore.
const SoundProperty* SoundResourceSet::GetAudio(int id) const {
    auto it = soundPropertyMap.find(id);
    return it == soundPropertyMap.end() ? nullptr : it->second;
}

}  // namespace game
