#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Flag pictures for driver names, from the setting RegionFlagSpriteNameSet: a random one for a
// computer driver, and the player's from the device language.
class RegionFlagSprites {
public:
    // A uniformly random entry of the set; "us" when the set is empty.
    static std::string GetRandomFlagSpriteName();
    // The flag of the device language's country, lower case; "us" when that flag is not in the
    // set, and a random flag for a language the table does not know.
    static std::string GetLocalPlayerFlagSpriteName();
    static std::string GetFlagSpriteNameForLanguage(std::string_view language);
    // The same against a given list of flag names (lower case).
    static std::string GetFlagSpriteNameForLanguage(std::string_view language,
                                                    const std::vector<std::string>& names);

    // Two-letter country code of a language name ("Bulgarian" -> "BG"); empty when unknown.
    static std::string_view CountryCode(std::string_view language);
    // The device's language name ("English", ...) from the locale; "Unknown" when it cannot tell.
    static std::string DeviceLanguage();
};

}  // namespace game
