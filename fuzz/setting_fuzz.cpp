// Any text as a setting asset of each record kind: the parser applies it or throws its one-line
// error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/MatchCameraSetting.h"
#include "game/data/settings/MergeCarSetting.h"
#include "game/data/settings/RegionFlagSpriteNameSet.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingParser.h"

namespace {

// Feeds one JSON text to the setting parser for a record type chosen by the input's first byte.
// Parse starts from a fresh record each time, so no input depends on an earlier one. Only
// SettingParseError is caught; another exception type escapes to the fuzzer and counts as a
// failure.
template <class Record>
void Parse(std::string_view json) {
    Record record;
    try {
        game::SettingParser::Parse("Fuzz.asset", json, record);
    } catch (const game::SettingParseError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a selector byte, size - 1 below would wrap round to a huge length.
    if (size == 0) return 0;
    const std::string_view json(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first byte picks the record and the rest is the text: 23 % 10 is 3, so
    // AdvertisementSetting. Renumbering the cases changes which record a stored input reaches, and
    // a new record needs the modulus raised too.
    switch (data[0] % 10) {
        case 0:
            Parse<game::GameSetting>(json);
            break;
        case 1:
            Parse<game::CarSetting>(json);
            break;
        case 2:
            Parse<game::AiSetting>(json);
            break;
        case 3:
            Parse<game::AdvertisementSetting>(json);
            break;
        case 4:
            Parse<game::ReportSetting>(json);
            break;
        case 5:
            Parse<game::MergeCarSetting>(json);
            break;
        case 6:
            Parse<game::RoadSetting>(json);
            break;
        case 7:
            Parse<game::RoadEntityNameSet>(json);
            break;
        case 8:
            Parse<game::RegionFlagSpriteNameSet>(json);
            break;
        // Takes the remaining value, 9.
        default:
            Parse<game::MatchCameraSetting>(json);
            break;
    }
    return 0;
}
