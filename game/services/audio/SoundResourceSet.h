#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/services/audio/SoundProperty.h"

namespace game {

// A set of sounds by id, read from a setting asset: {"soundProperties": [{"index": 0,
// "clip": "Sound/coin.mp3", "volume": 1, "fadeInTime": 0, "fadeOutTime": 0,
// "canDuplicate": true, "isLoop": false}, ...]}.
class SoundResourceSet {
public:
    struct Entry {
        SoundProperty property;
        std::string clipPath;
    };

    // Throws SettingParseError-like std::runtime_error naming the file and the entry: a bad
    // field or two sounds with one id.
    static SoundResourceSet Parse(const std::string& path, const std::string& text);

    std::vector<Entry> soundProperties;

    // Builds the id map; clips must be set by then.
    void BuildMap();
    const SoundProperty* GetAudio(int id) const;

private:
    std::map<int, const SoundProperty*> soundPropertyMap;
};

}  // namespace game
