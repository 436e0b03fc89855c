/*
 * Chooses flag sprite names, either at random from the configured list or from a language. For the
 * local player the path runs from the locale in the environment to a language name, then to a
 * country code, and last to a lower-case sprite name checked against the list. Gaps on the way end
 * in "us" or a random flag, so callers always get a name.
 */
#include "game/race_flow/common/RegionFlagSprites.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "game/data/settings/RegionFlagSpriteNameSet.h"
#include "game/data/settings/SettingUtility.h"

namespace game {
namespace {

// The views point at string literals in the constant table, so they stay valid for the whole run.
struct LanguageCode {
    std::string_view language;
    std::string_view code;
    std::string_view iso;  // ISO 639-1 of the locale
};

// Standard ISO 3166 country codes: the flags are named after them.
constexpr LanguageCode kCountryCodes[] = {
    {"Afrikaans", "ZA", "af"},  {"Arabic", "SA", "ar"},          {"Basque", "US", "eu"},
    {"Belarusian", "BY", "be"}, {"Bulgarian", "BG", "bg"},       {"Catalan", "ES", "ca"},
    {"Chinese", "CN", "zh"},    {"Czech", "CZ", "cs"},           {"Danish", "DK", "da"},
    {"Dutch", "BE", "nl"},      {"English", "US", "en"},         {"Estonian", "EE", "et"},
    {"Faroese", "FO", "fo"},    {"Finnish", "FI", "fi"},         {"French", "FR", "fr"},
    {"German", "DE", "de"},     {"Greek", "GR", "el"},           {"Hebrew", "IL", "he"},
    {"Hungarian", "HU", "hu"},  {"Icelandic", "IS", "is"},       {"Indonesian", "ID", "id"},
    {"Italian", "IT", "it"},    {"Japanese", "JP", "ja"},        {"Korean", "KR", "ko"},
    {"Latvian", "LV", "lv"},    {"Lithuanian", "LT", "lt"},      {"Norwegian", "NO", "no"},
    {"Polish", "PL", "pl"},     {"Portuguese", "PT", "pt"},      {"Romanian", "RO", "ro"},
    {"Russian", "RU", "ru"},    {"SerboCroatian", "RS", "sh"},   {"Slovak", "SK", "sk"},
    {"Slovenian", "SI", "sl"},  {"Spanish", "ES", "es"},         {"Swedish", "SE", "sv"},
    {"Thai", "TH", "th"},       {"Turkish", "TR", "tr"},         {"Ukrainian", "UA", "uk"},
    {"Vietnamese", "VN", "vi"}, {"ChineseSimplified", "CN", ""}, {"ChineseTraditional", "CN", ""},
    {"Unknown", "US", ""},
};

// Null until all settings are loaded; the list itself belongs to the settings.
const std::vector<std::string>* FlagNames() {
    if (!SettingUtility::AllLoaded()) return nullptr;
    return &SettingUtility::RegionFlagSpriteNameSet().regionFlagSpriteNames;
}

}  // namespace

// An exact, case-sensitive match. A language outside the table gives an empty code, while
// "Unknown" has its own entry and gives US.
std::string_view RegionFlagSprites::CountryCode(std::string_view language) {
    for (const auto& entry : kCountryCodes)
        if (entry.language == language) return entry.code;
    return {};
}

std::string RegionFlagSprites::DeviceLanguage() {
    // LC_ALL overrides LANG, as is usual for POSIX locales, and an empty variable counts as unset.
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LANG");
    if (!locale || !*locale) return "Unknown";
    const std::string_view l(locale);
    // Cuts the locale at the first separator: "de_DE.UTF-8" becomes "de". Without a separator the
    // search returns npos, and the min keeps the whole string.
    const std::string_view iso = l.substr(0, std::min(l.find_first_of("_.@"), l.size()));
    // These codes are not in the table, which lists "no" and "sh" for the two languages, so they
    // are mapped by hand.
    if (iso == "nb" || iso == "nn") return "Norwegian";
    if (iso == "sr" || iso == "hr" || iso == "bs") return "SerboCroatian";
    // Entries without an ISO code are skipped; otherwise a locale with nothing before its
    // separator would match the first of them.
    for (const auto& entry : kCountryCodes)
        if (!entry.iso.empty() && entry.iso == iso) return std::string(entry.language);
    return "Unknown";
}

std::string RegionFlagSprites::GetRandomFlagSpriteName() {
    const auto* names = FlagNames();
    if (!names || names->empty()) return "us";
    const int i = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(names->size()));
    return (*names)[static_cast<size_t>(i)];
}

std::string RegionFlagSprites::GetFlagSpriteNameForLanguage(std::string_view language) {
    // Stands in for the list before the settings are loaded. A known language then gets "us".
    static const std::vector<std::string> none;
    const auto* names = FlagNames();
    return GetFlagSpriteNameForLanguage(language, names ? *names : none);
}

// "German" gives DE and then "de" if the list has it, otherwise "us". Only a language without a
// code gets a random flag.
std::string RegionFlagSprites::GetFlagSpriteNameForLanguage(std::string_view language,
                                                            const std::vector<std::string>& names) {
    const std::string_view code = CountryCode(language);
    if (code.empty()) return GetRandomFlagSpriteName();
    std::string lower(code);
    // The unsigned char parameter matters, since std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (std::find(names.begin(), names.end(), lower) != names.end()) return lower;
    return "us";
}

std::string RegionFlagSprites::GetLocalPlayerFlagSpriteName() {
    return GetFlagSpriteNameForLanguage(DeviceLanguage());
}

}  // namespace game
