/*
 * Feeds JSON text to SettingParser::Parse and checks the setting record it fills or the one-line
 * message of the SettingParseError it throws. The first test runs the asset files from the source
 * tree; the others use small inline strings, so each expected value or message can be read beside
 * its input. Failure tests go through ParseError, which turns an exception into a string, with an
 * empty string meaning success. Together they pin the parser's contract: absent keys keep
 * defaults, unknown keys and wrong types are refused with file and key path, and a refused asset
 * changes nothing in the record.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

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

using namespace game;

namespace {

// Runs the callable and returns the text of the SettingParseError it throws, or an empty string
// when it returns normally. Only that type is caught, so any other exception escapes and fails the
// test, which also proves that the parser wraps its errors in the one type callers handle.
std::string ParseError(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const SettingParseError& e) {
        return e.what();
    }
    return "";
}

// Reads the asset from the source tree through the GEARYARD_SOURCE_DIR macro, so the result does
// not depend on the working directory. A file that cannot be opened gives an empty string rather
// than an error; callers must check for that.
std::string ReadSourceAsset(const std::string& name) {
    std::ifstream in(std::string(GEARYARD_SOURCE_DIR) + "/assets/Game/Setting/" + name + ".asset");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(SettingParserTest, EveryShippedAssetApplies) {
    struct Case {
        const char* name;
        std::function<void(const std::string&, const std::string&)> parse;
    };
    // Wraps a record of any type in a function with one common signature, so a single table can
    // hold cases for different record types. The inner lambda owns its copy of the record and must
    // be mutable, because Parse writes into it.
    auto as = [](auto record) {
        return [record](const std::string& file, const std::string& text) mutable {
            SettingParser::Parse(file, text, record);
        };
    };
    // The AI and road records each appear twice because two assets share one record type; an asset
    // name therefore does not determine a type by itself, and a new asset needs its own row here.
    const Case cases[] = {
        {"GameSetting", as(GameSetting{})},
        {"FirstLevelAiSetting", as(AiSetting{})},
        {"NormalLevelAiSetting", as(AiSetting{})},
        {"RoadEntityNameSet", as(RoadEntityNameSet{})},
        {"RegionFlagSpriteNameSet", as(RegionFlagSpriteNameSet{})},
        {"MergeCarSetting", as(MergeCarSetting{})},
        {"FirstLevelRoadSetting", as(RoadSetting{})},
        {"NormalRoadSetting", as(RoadSetting{})},
        {"AiCarSetting", as(CarSetting{})},
        {"ReportSetting", as(ReportSetting{})},
        {"AdvertisementSetting", as(AdvertisementSetting{})},
    };
    for (const auto& c : cases) {
        const std::string text = ReadSourceAsset(c.name);
        // Stops at once on an empty text, so a misplaced or renamed asset is reported by name
        // instead of as a confusing JSON error from the next check.
        ASSERT_FALSE(text.empty()) << c.name;
        EXPECT_EQ(ParseError([&] { c.parse(std::string("Setting/") + c.name + ".asset", text); }), "")
            << c.name;
    }
}

TEST(SettingParserTest, MissingKeysKeepTheConstructorDefaults) {
    GameSetting setting;
    // Only two keys are given. The list mixes 3 and 4.0 to show that an integer field accepts a
    // number written with a decimal point as long as its fraction is zero.
    SettingParser::Parse("Setting/GameSetting.asset",
                         R"({"roadWidth": 8, "completeDestroyAiWhenCombos": [3, 4.0]})", setting);
    // Comparing with a freshly constructed record, rather than with literals, keeps these checks
    // valid when a default is changed.
    const GameSetting defaults;
    EXPECT_EQ(setting.roadWidth, 8);
    EXPECT_EQ(setting.completeDestroyAiWhenCombos, (std::vector<int>{3, 4}));  // 4.0 is whole
    EXPECT_EQ(setting.firstRaceFixedCoinReward, defaults.firstRaceFixedCoinReward);
    EXPECT_EQ(setting.carBreakMinTimeScale, defaults.carBreakMinTimeScale);
    EXPECT_TRUE(setting.postProcessRadialBlurDefaultEnable);
    EXPECT_EQ(setting.saveScrambleKey, defaults.saveScrambleKey);

    CarSetting car;
    // An empty object is a valid asset: the speed stays at its default 5, the optional override
    // stays unset and the curve has no keys.
    SettingParser::Parse("Setting/AiCarSetting.asset", "{}", car);
    EXPECT_EQ(car.forwardSpeed, 5);
    EXPECT_FALSE(car.overrideForwardSpeed.has_value());
    EXPECT_EQ(car.beginDriftAnimationCurve.Length(), 0);
}

TEST(SettingParserTest, ReadsNestedRecordsListsCurvesAndVectors) {
    GameSetting setting;
    // Each list element starts from its own type's defaults, so an element may leave out keys just
    // as the top level may.
    SettingParser::Parse("g", R"({
        "firePathColorConfigs": [{"combo": 3, "color": [1, 0, 0]}, {"combo": 9}],
        "airDropRewardCarLevelConfigs": [{"targetMaxUnlockCarLevel": 10}]
    })",
                         setting);
    ASSERT_EQ(setting.firePathColorConfigs.size(), 2u);
    // Three numbers are enough for a colour: the missing fourth component stays 1, so [1, 0, 0]
    // becomes (1, 0, 0, 1). The next element has no colour at all and keeps the default of four
    // ones.
    EXPECT_EQ(setting.firePathColorConfigs[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(setting.firePathColorConfigs[1].color, glm::vec4(1, 1, 1, 1));
    ASSERT_EQ(setting.airDropRewardCarLevelConfigs.size(), 1u);
    EXPECT_EQ(setting.airDropRewardCarLevelConfigs[0].targetMaxUnlockCarLevel, 10);
    EXPECT_EQ(setting.airDropRewardCarLevelConfigs[0].levelLowerThanTargetLevel, 6);

    CarSetting car;
    SettingParser::Parse("c", R"({"breakTorque": [1, 2, 3], "overrideForwardSpeed": 7.5,
        "carLandShakeAnimationCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]})",
                         car);
    EXPECT_EQ(car.breakTorque, glm::vec3(1, 2, 3));
    // The override is read from the asset like any other key, and ForwardSpeed() then returns 7.5
    // instead of the stored forwardSpeed.
    EXPECT_EQ(car.ForwardSpeed(), 7.5f);
    ASSERT_EQ(car.carLandShakeAnimationCurve.Length(), 2);
    EXPECT_FLOAT_EQ(car.carLandShakeAnimationCurve.Evaluate(1), 2);

    RoadEntityNameSet roads;
    SettingParser::Parse("r", R"({"allRoadStyleSetList": [{"styleName": "A",
        "horizontalCurveRoadInfoList": [{"roadEntityName": "L", "roadCurveAngle": -30}]}]})",
                         roads);
    ASSERT_EQ(roads.allRoadStyleSetList.size(), 1u);
    // Three levels of nesting, a list in a list element of the root, and a negative angle, which
    // must keep its sign.
    EXPECT_EQ(roads.allRoadStyleSetList[0].horizontalCurveRoadInfoList[0].roadCurveAngle, -30);
}

TEST(SettingParserTest, RejectsUnknownKeysNamingFileAndKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The expected messages fix the path format: a top-level key stands alone, while a nested one
    // adds its parent with a zero-based index. In the last case the empty first element is
    // accepted, so the error points at index 1.
    const Case cases[] = {
        {R"({"roadWidht": 3})", "Setting/GameSetting.asset: unknown key 'roadWidht'"},
        {R"({"firePathColorConfigs": [{"combo": 1, "colour": [1, 1, 1]}]})",
         "Setting/GameSetting.asset: unknown key 'colour' in 'firePathColorConfigs[0]'"},
        {R"({"airDropRewardCarLevelConfigs": [{}, {"level": 2}]})",
         "Setting/GameSetting.asset: unknown key 'level' in 'airDropRewardCarLevelConfigs[1]'"},
    };
    for (const auto& c : cases) {
        GameSetting setting;
        EXPECT_EQ(ParseError([&] { SettingParser::Parse("Setting/GameSetting.asset", c.json, setting); }),
                  c.message)
            << c.json;
    }
}

TEST(SettingParserTest, RejectsValuesOfTheWrongType) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one rule. 2.5 has a fraction, so it is no integer, and 3000000000 is whole
    // but above the int maximum of 2147483647, so it gets a different message. A number is not
    // taken as a boolean, nor a single value as a one-element list. The key list is checked for
    // its length of 5 first; with 5 entries, 256 fails the byte range and is named by its index 4.
    // A root that is no object has no key to name.
    const Case cases[] = {
        {R"({"roadWidth": "wide"})", "G: key 'roadWidth': expected a number, got string"},
        {R"({"breakCarThrowOutCoinCount": 2.5})",
         "G: key 'breakCarThrowOutCoinCount': expected an integer, got 2.5"},
        {R"({"breakCarThrowOutCoinCount": 3000000000})",
         "G: key 'breakCarThrowOutCoinCount': integer out of range"},
        {R"({"postProcessRadialBlurDefaultEnable": 1})",
         "G: key 'postProcessRadialBlurDefaultEnable': expected true or false, got 1"},
        {R"({"completeDestroyAiWhenCombos": 5})",
         "G: key 'completeDestroyAiWhenCombos': expected an array, got number"},
        {R"({"completeDestroyAiWhenCombos": [1, "2"]})",
         "G: key 'completeDestroyAiWhenCombos[1]': expected an integer, got string"},
        {R"({"firePathColorConfigs": [{"color": [1, 1]}]})",
         "G: key 'firePathColorConfigs[0].color': expected an array of 3 to 4 numbers"},
        {R"({"firePathColorConfigs": [7]})",
         "G: key 'firePathColorConfigs[0]': expected an object, got number"},
        {R"({"saveScrambleKey": [1, 2, 3]})", "G: key 'saveScrambleKey': expected an array of 5 byte values"},
        {R"({"saveScrambleKey": [1, 2, 3, 4, 256]})",
         "G: key 'saveScrambleKey[4]': byte value out of range 0..255"},
        {R"([1, 2])", "G: expected an object, got array"},
    };
    for (const auto& c : cases) {
        // A new record per case keeps one row's outcome from affecting the next.
        GameSetting setting;
        EXPECT_EQ(ParseError([&] { SettingParser::Parse("G", c.json, setting); }), c.message) << c.json;
    }
}

TEST(SettingParserTest, AFailedAssetLeavesTheRecordUntouched) {
    GameSetting setting;
    setting.roadWidth = 4;
    // The valid roadWidth comes before the unknown key, so a parser that wrote fields as it went
    // would leave 9 here. The value must still be the 4 set above, which is neither the asset's
    // value nor dependent on the default.
    EXPECT_NE(ParseError([&] { SettingParser::Parse("G", R"({"roadWidth": 9, "bogus": 1})", setting); }), "");
    EXPECT_EQ(setting.roadWidth, 4);
    const std::string broken = ParseError([&] { SettingParser::Parse("G", R"({"roadWidth": 9)", setting); });
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // message comes from the JSON library and is left unchecked.
    EXPECT_EQ(broken.rfind("G: not valid JSON", 0), 0u) << broken;
    EXPECT_EQ(setting.roadWidth, 4);
    // A number beyond a double is the parser's range error, not a syntax error: it must still be
    // this asset's one-line error, not an exception that ends the whole settings load.
    const std::string huge =
        ParseError([&] { SettingParser::Parse("G", R"({"roadWidth": 0.25e7777777})", setting); });
    EXPECT_EQ(huge.rfind("G: not valid JSON", 0), 0u) << huge;
    EXPECT_EQ(setting.roadWidth, 4);
}

TEST(SettingParserTest, CurveKeysMustRise) {
    CarSetting car;
    EXPECT_EQ(ParseError([&] {
                  // The second time, 0.5, is below the first, 1, so the error names index 1, the
                  // key that breaks the order. The curve must stay empty afterwards, without even
                  // the valid first key.
                  SettingParser::Parse("c", R"({"carLandShakeAnimationCurve": [{"time": 1}, {"time": 0.5}]})",
                                       car);
              }),
              "c: key 'carLandShakeAnimationCurve[1]': curve key times must not decrease");
    EXPECT_EQ(car.carLandShakeAnimationCurve.Length(), 0);
}

TEST(SettingParserTest, CameraEasesByNameOrNumber) {
    using Ease = engine::EasingFunction::Ease;
    struct Case {
        const char* json;
        Ease ease;
    };
    // Names and numbers lead to the same enum, so 27 and "EaseOutBack" are interchangeable and the
    // enum's numeric order is part of the asset format: inserting or moving an entry would change
    // what existing numbers mean. The samples include both ends, 0 and 31, and 21.0 as a whole
    // number with a decimal point.
    const Case accepted[] = {
        {R"("EaseInQuad")", Ease::EaseInQuad},
        {R"("EaseOutBack")", Ease::EaseOutBack},
        {R"("Linear")", Ease::Linear},
        {R"("EaseInOutElastic")", Ease::EaseInOutElastic},
        {"0", Ease::EaseInQuad},
        {"27", Ease::EaseOutBack},
        {"31", Ease::EaseInOutElastic},
        {"21.0", Ease::Linear},
    };
    for (const auto& c : accepted) {
        MatchCameraSetting camera;
        SettingParser::Parse("m", std::string(R"({"beginFovEase": )") + c.json + "}", camera);
        EXPECT_EQ(camera.beginFovEase, c.ease) << c.json;
        // The key that was not given keeps its default, showing that the ease was written to the
        // named field only.
        EXPECT_EQ(camera.beginPositionMovementEase, Ease::EaseInQuad) << c.json;
    }

    struct Bad {
        const char* json;
        const char* message;
    };
    // Names must match exactly, including case and the last letter, and an empty name is unknown
    // rather than a default. Numbers just outside each end, -1 and 32, are refused. The boolean
    // row has its own wording because both a name and a number would have been valid.
    const Bad rejected[] = {
        {R"({"beginFovEase": "EaseOutBounc"})",
         "Setting/Camera.asset: key 'beginFovEase': unknown ease 'EaseOutBounc'"},
        {R"({"beginFovEase": "easeoutback"})",
         "Setting/Camera.asset: key 'beginFovEase': unknown ease 'easeoutback'"},
        {R"({"beginFovEase": ""})", "Setting/Camera.asset: key 'beginFovEase': unknown ease ''"},
        {R"({"beginPositionMovementEase": 32})",
         "Setting/Camera.asset: key 'beginPositionMovementEase': value 32 outside 0..31"},
        {R"({"beginPositionMovementEase": -1})",
         "Setting/Camera.asset: key 'beginPositionMovementEase': value -1 outside 0..31"},
        {R"({"beginFovEase": 2.5})",
         "Setting/Camera.asset: key 'beginFovEase': expected an integer, got 2.5"},
        {R"({"beginFovEase": true})",
         "Setting/Camera.asset: key 'beginFovEase': expected an ease name or number, got boolean"},
    };
    for (const auto& c : rejected) {
        MatchCameraSetting camera;
        // Spring is none of the values in the rejected inputs and differs from the zero entry
        // EaseInQuad, so a reset or partly applied field would show up in the check below.
        camera.beginFovEase = Ease::Spring;
        EXPECT_EQ(ParseError([&] { SettingParser::Parse("Setting/Camera.asset", c.json, camera); }),
                  c.message)
            << c.json;
        EXPECT_EQ(camera.beginFovEase, Ease::Spring) << c.json;
    }
}
