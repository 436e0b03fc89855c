#pragma once

#include <string>
#include <string_view>

#include "engine/core/JsonValues.h"

namespace game {

class GameSetting;
class CarSetting;
class AiSetting;
class AdvertisementSetting;
class ReportSetting;
struct MergeCarSetting;
struct RoadSetting;
struct RoadEntityNameSet;
struct RegionFlagSpriteNameSet;
struct MatchCameraSetting;

// A setting asset that cannot be applied: names the file, the key and why, in one line (the
// shared JSON reader's error).
using SettingParseError = engine::JsonError;

// Applies the JSON text of a setting asset onto a record. Keys that are missing keep the
// record's current values (the constructor defaults for a new record); an unknown key or a value
// of the wrong type fails the whole asset, so a typo never goes unnoticed.
class SettingParser {
public:
    static void Parse(std::string_view file, std::string_view json, GameSetting& out);
    static void Parse(std::string_view file, std::string_view json, CarSetting& out);
    static void Parse(std::string_view file, std::string_view json, AiSetting& out);
    static void Parse(std::string_view file, std::string_view json, AdvertisementSetting& out);
    static void Parse(std::string_view file, std::string_view json, ReportSetting& out);
    static void Parse(std::string_view file, std::string_view json, MergeCarSetting& out);
    static void Parse(std::string_view file, std::string_view json, RoadSetting& out);
    static void Parse(std::string_view file, std::string_view json, RoadEntityNameSet& out);
    static void Parse(std::string_view file, std::string_view json, RegionFlagSpriteNameSet& out);
    static void Parse(std::string_view file, std::string_view json, MatchCameraSetting& out);
};

}  // namespace game
