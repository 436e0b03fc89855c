/*
 * Checks the step from a language name to a country code, and from there to the name of a flag
 * sprite. The sprite names come from the shipped setting file, which also serves to check that
 * each listed flag has a picture on disk.
 */
#include "game/race_flow/common/RegionFlagSprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using game::RegionFlagSprites;

namespace {

// A missing or malformed file makes the parser throw, so a test fails instead of looping over an
// empty list.
std::vector<std::string> ShippedFlagNames() {
    std::ifstream in(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Setting/RegionFlagSpriteNameSet.asset");
    return nlohmann::json::parse(in).at("regionFlagSpriteNames").get<std::vector<std::string>>();
}

}  // namespace

TEST(RegionFlagSpritesTest, LanguagesMapToTheirCountriesStandardCodes) {
    struct Case {
        const char* language;
        const char* code;
    };
    // An unknown language falls back to US, the same code English gets.
    for (auto [language, code] : {Case{"Bulgarian", "BG"},
                                  {"Czech", "CZ"},
                                  {"Greek", "GR"},
                                  {"Faroese", "FO"},
                                  {"SerboCroatian", "RS"},
                                  {"English", "US"},
                                  {"Japanese", "JP"},
                                  {"ChineseSimplified", "CN"},
                                  {"Unknown", "US"}})
        EXPECT_EQ(RegionFlagSprites::CountryCode(language), code) << language;
}

TEST(RegionFlagSpritesTest, ThePlayersFlagIsTheListedLowerCaseCodeOrUs) {
    const std::vector<std::string> names = ShippedFlagNames();
    // "us" is also the answer for a flag that is not listed, so any other result shows that the
    // shipped list holds the flag.
    for (const char* language : {"Bulgarian", "Czech", "Greek", "Faroese", "SerboCroatian"})
        EXPECT_NE(RegionFlagSprites::GetFlagSpriteNameForLanguage(language, names), "us") << language;
    EXPECT_EQ(RegionFlagSprites::GetFlagSpriteNameForLanguage("Bulgarian", names), "bg");
    EXPECT_EQ(RegionFlagSprites::GetFlagSpriteNameForLanguage("English", {}), "us") << "listed or not";
    EXPECT_EQ(RegionFlagSprites::GetFlagSpriteNameForLanguage("Bulgarian", {"de"}), "us") << "not listed";
}

TEST(RegionFlagSpritesTest, EveryListedFlagHasItsPicture) {
    for (const std::string& name : ShippedFlagNames())
        EXPECT_TRUE(std::filesystem::exists(std::string(GEARYARD_ASSET_ROOT) +
                                            "/Assets/Game/UI/Sprites/Flag/" + name + ".png"))
            << name;
}
