#include "game/data/settings/SettingParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/EasingFunction.h"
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

namespace game {
namespace {

using Json = nlohmann::json;

// Where in which file a value sits, for the one-line error.
using Where = engine::JsonPath;

[[noreturn]] void Fail(const Where& where, const std::string& why) { where.Fail(why); }

std::string TypeOf(const Json& j) { return j.type_name(); }

void Read(const Json& j, float& out, const Where& where) { out = engine::JsonValues::ReadFloat(j, where); }
void Read(const Json& j, int& out, const Where& where) { out = engine::JsonValues::ReadInt(j, where); }
void Read(const Json& j, bool& out, const Where& where) { out = engine::JsonValues::ReadBool(j, where); }
void Read(const Json& j, std::string& out, const Where& where) {
    out = engine::JsonValues::ReadString(j, where);
}

void Read(const Json& j, std::optional<float>& out, const Where& where) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    float v = 0;
    Read(j, v, where);
    out = v;
}

void Read(const Json& j, glm::vec3& out, const Where& where) {
    out = engine::JsonValues::ReadVector3(j, where);
}

// Colours are [r, g, b] or [r, g, b, a]; alpha defaults to opaque.
void Read(const Json& j, glm::vec4& out, const Where& where) {
    glm::vec4 v(0, 0, 0, 1);
    engine::JsonValues::ReadFloats(j, where, &v[0], 3, 4);
    out = v;
}

void Read(const Json& j, std::array<uint8_t, 5>& out, const Where& where) {
    if (!j.is_array() || j.size() != out.size()) Fail(where, "expected an array of 5 byte values");
    std::array<uint8_t, 5> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        int v = 0;
        Read(j[i], v, where.Index(i));
        if (v < 0 || v > 255) Fail(where.Index(i), "byte value out of range 0..255");
        bytes[i] = static_cast<uint8_t>(v);
    }
    out = bytes;
}

using Ease = engine::EasingFunction::Ease;

// In the order of the enumeration, so a name's index is its value.
constexpr std::array<std::string_view, engine::EasingFunction::kEaseCount> kEaseNames = {
    "EaseInQuad",     "EaseOutQuad",      "EaseInOutQuad",  "EaseInCubic", "EaseOutCubic",  "EaseInOutCubic",
    "EaseInQuart",    "EaseOutQuart",     "EaseInOutQuart", "EaseInQuint", "EaseOutQuint",  "EaseInOutQuint",
    "EaseInSine",     "EaseOutSine",      "EaseInOutSine",  "EaseInExpo",  "EaseOutExpo",   "EaseInOutExpo",
    "EaseInCirc",     "EaseOutCirc",      "EaseInOutCirc",  "Linear",      "Spring",        "EaseInBounce",
    "EaseOutBounce",  "EaseInOutBounce",  "EaseInBack",     "EaseOutBack", "EaseInOutBack", "EaseInElastic",
    "EaseOutElastic", "EaseInOutElastic",
};
static_assert(static_cast<int>(Ease::EaseInOutElastic) == engine::EasingFunction::kEaseCount - 1);

// An ease is written by name ("EaseOutBack") or by its number in the enumeration.
void Read(const Json& j, Ease& out, const Where& where) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        const auto it = std::find(kEaseNames.begin(), kEaseNames.end(), name);
        if (it == kEaseNames.end()) Fail(where, "unknown ease '" + name + "'");
        out = static_cast<Ease>(it - kEaseNames.begin());
        return;
    }
    if (!j.is_number()) Fail(where, "expected an ease name or number, got " + TypeOf(j));
    int value = 0;
    Read(j, value, where);
    if (value < 0 || value >= engine::EasingFunction::kEaseCount)
        Fail(where, "value " + std::to_string(value) + " outside 0.." +
                        std::to_string(engine::EasingFunction::kEaseCount - 1));
    out = static_cast<Ease>(value);
}

template <class T>
void Read(const Json& j, std::vector<T>& out, const Where& where);
template <class T>
void ReadRecord(const Json& j, T& out, const Where& where);
void Read(const Json& j, engine::AnimationCurve& out, const Where& where);

class ObjectReader;
void Bind(ObjectReader& r, GameSetting::FirePathColorConfig& c);
void Bind(ObjectReader& r, GameSetting::AirDropRewardCarLevelConfig& c);
void Bind(ObjectReader& r, engine::AnimationCurve::Key& k);
void Bind(ObjectReader& r, RoadEntityNameSet::CurveRoadInfo& c);
void Bind(ObjectReader& r, RoadEntityNameSet::RoadStyleSet& s);
void Bind(ObjectReader& r, GameSetting& s);
void Bind(ObjectReader& r, CarSetting& s);
void Bind(ObjectReader& r, AiSetting& s);
void Bind(ObjectReader& r, AdvertisementSetting& s);
void Bind(ObjectReader& r, ReportSetting& s);
void Bind(ObjectReader& r, MergeCarSetting& s);
void Bind(ObjectReader& r, RoadSetting& s);
void Bind(ObjectReader& r, RoadEntityNameSet& s);
void Bind(ObjectReader& r, RegionFlagSpriteNameSet& s);
void Bind(ObjectReader& r, MatchCameraSetting& s);

// Reads the known keys of one object and rejects the rest.
class ObjectReader {
public:
    ObjectReader(const Json& object, const Where& where) : object(object), where(where) {
        if (!object.is_object()) Fail(where, "expected an object, got " + TypeOf(object));
    }

    template <class T>
    void Field(const char* key, T& out) {
        known.emplace_back(key);
        auto it = object.find(key);
        if (it != object.end()) Read(*it, out, where.Key(key));
    }
    template <class T>
    void Record(const char* key, T& out) {
        known.emplace_back(key);
        auto it = object.find(key);
        if (it != object.end()) ReadRecord(*it, out, where.Key(key));
    }

    void RejectUnknownKeys() const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
                if (where.Path().empty()) Fail(where, "unknown key '" + it.key() + "'");
                Fail(Where(where.File()), "unknown key '" + it.key() + "' in '" + where.Path() + "'");
            }
    }

private:
    const Json& object;
    const Where& where;
    std::vector<std::string> known;
};

void Bind(ObjectReader& r, GameSetting::FirePathColorConfig& c) {
    r.Field("combo", c.combo);
    r.Field("color", c.color);
}

void Bind(ObjectReader& r, GameSetting::AirDropRewardCarLevelConfig& c) {
    r.Field("targetMaxUnlockCarLevel", c.targetMaxUnlockCarLevel);
    r.Field("levelLowerThanTargetLevel", c.levelLowerThanTargetLevel);
}

void Bind(ObjectReader& r, engine::AnimationCurve::Key& k) {
    r.Field("time", k.time);
    r.Field("value", k.value);
    r.Field("inTangent", k.inTangent);
    r.Field("outTangent", k.outTangent);
}

void Bind(ObjectReader& r, RoadEntityNameSet::CurveRoadInfo& c) {
    r.Field("roadEntityName", c.roadEntityName);
    r.Field("roadCurveAngle", c.roadCurveAngle);
}

void Bind(ObjectReader& r, RoadEntityNameSet::RoadStyleSet& s) {
    r.Field("styleName", s.styleName);
    r.Field("styleIconSprite", s.styleIconSprite);
    r.Field("straightRoadNameList", s.straightRoadNameList);
    r.Field("horizontalCurveRoadInfoList", s.horizontalCurveRoadInfoList);
    r.Field("verticalCurveRoadInfoList", s.verticalCurveRoadInfoList);
    r.Field("finishLineRoadNameList", s.finishLineRoadNameList);
    // shuffleCurveRoadInfoList is filled at run time, never authored.
}

// A curve is its list of keys, in rising time. The curve would sort them itself, but keys out of
// order in an asset are an authoring slip worth hearing about.
void Read(const Json& j, engine::AnimationCurve& out, const Where& where) {
    std::vector<engine::AnimationCurve::Key> keys;
    Read(j, keys, where);
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) Fail(where.Index(i), "curve key times must not decrease");
    engine::AnimationCurve curve;
    for (const auto& key : keys) curve.AddKey(key);
    out = std::move(curve);
}

template <class T>
void ReadRecord(const Json& j, T& out, const Where& where) {
    ObjectReader r(j, where);
    Bind(r, out);
    r.RejectUnknownKeys();
}

template <class T>
void ReadElement(const Json& j, T& out, const Where& where) {
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
        ReadRecord(j, out, where);
    else
        Read(j, out, where);
}

template <class T>
void Read(const Json& j, std::vector<T>& out, const Where& where) {
    if (!j.is_array()) Fail(where, "expected an array, got " + TypeOf(j));
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadElement(j[i], values[i], where.Index(i));
    out = std::move(values);
}

void Bind(ObjectReader& r, GameSetting& s) {
    r.Field("roadWidth", s.roadWidth);
    r.Field("nameBillboardFadeMinDistance", s.nameBillboardFadeMinDistance);
    r.Field("nameBillboardFadeMaxDistance", s.nameBillboardFadeMaxDistance);
    r.Field("rampBoosterForwardSpeed", s.rampBoosterForwardSpeed);
    r.Field("rampBoosterSideSpeed", s.rampBoosterSideSpeed);
    r.Field("rampBoosterStartMoveWhenDistanceToLocalPlayerLessThan",
            s.rampBoosterStartMoveWhenDistanceToLocalPlayerLessThan);
    r.Field("breakCarThrowOutCoinCount", s.breakCarThrowOutCoinCount);
    r.Field("firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace",
            s.firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace);
    r.Field("firstRaceDeleteAheadOfPlayerRoadCountWhenPlayerIsSpecificPlace",
            s.firstRaceDeleteAheadOfPlayerRoadCountWhenPlayerIsSpecificPlace);
    r.Field("firstRaceFixedCoinReward", s.firstRaceFixedCoinReward);
    r.Field("switchToNextRoadStylePerLevel", s.switchToNextRoadStylePerLevel);
    r.Field("completeDestroyAiWhenCombos", s.completeDestroyAiWhenCombos);
    r.Field("firePathColorConfigs", s.firePathColorConfigs);
    r.Field("firePathDuration", s.firePathDuration);
    r.Field("comboCoinRewardMultipliers", s.comboCoinRewardMultipliers);
    r.Field("carBreakMinTimeScale", s.carBreakMinTimeScale);
    r.Field("carBreakToTimeMinScaleTime", s.carBreakToTimeMinScaleTime);
    r.Field("carBreakMinTimeScaleDuration", s.carBreakMinTimeScaleDuration);
    r.Field("carBreakResetTimeScaleTime", s.carBreakResetTimeScaleTime);
    r.Field("completeDestroyCarTimeMinScale", s.completeDestroyCarTimeMinScale);
    r.Field("completeDestroyCarToTimeMinScaleTime", s.completeDestroyCarToTimeMinScaleTime);
    r.Field("completeDestroyCarMinTimeScaleDuration", s.completeDestroyCarMinTimeScaleDuration);
    r.Field("completeDestroyCarResetTimeScaleTime", s.completeDestroyCarResetTimeScaleTime);
    r.Field("inShopCarLevelHigherThanQuickBuyCarLevel", s.inShopCarLevelHigherThanQuickBuyCarLevel);
    r.Field("inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel",
            s.inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel);
    r.Field("idleCoinEarningIntervalTime", s.idleCoinEarningIntervalTime);
    r.Field("idleCoinRainMultiple", s.idleCoinRainMultiple);
    r.Field("idleCoinRainMultipleEarningDuration", s.idleCoinRainMultipleEarningDuration);
    r.Field("raceCompleteWatchAdCoinMultiple", s.raceCompleteWatchAdCoinMultiple);
    r.Field("airDropEnableMinPlayerLevel", s.airDropEnableMinPlayerLevel);
    r.Field("airDropRewardCarLevelConfigs", s.airDropRewardCarLevelConfigs);
    r.Field("airDropCarRewardCount", s.airDropCarRewardCount);
    r.Field("airDropCarRewardMinLevel", s.airDropCarRewardMinLevel);
    r.Field("airDropSpawnWhenNotClicked", s.airDropSpawnWhenNotClicked);
    r.Field("airDropSpawnWhenHaveClicked", s.airDropSpawnWhenHaveClicked);
    r.Field("airDropDropOutDuration", s.airDropDropOutDuration);
    r.Field("airDropXMoveSpeed", s.airDropXMoveSpeed);
    r.Field("guideControlInFirstRaceTimeScale", s.guideControlInFirstRaceTimeScale);
    r.Field("offlineEarningCanGetWhenLeaveGameAtLeastSeconds",
            s.offlineEarningCanGetWhenLeaveGameAtLeastSeconds);
    r.Field("offlineEarningWatchAdMultiple", s.offlineEarningWatchAdMultiple);
    r.Field("luckyWheelActivePlayerLevel", s.luckyWheelActivePlayerLevel);
    r.Field("luckyWheelDiamondCost", s.luckyWheelDiamondCost);
    r.Field("luckyWheelDailyWatchAdCount", s.luckyWheelDailyWatchAdCount);
    r.Field("shopAdCarCooldownSeconds", s.shopAdCarCooldownSeconds);
    r.Field("levelUpWatchAdMultiple", s.levelUpWatchAdMultiple);
    r.Field("postProcessRadialBlurDefaultEnable", s.postProcessRadialBlurDefaultEnable);
    r.Field("postProcessRadialBlurFadeInDuration", s.postProcessRadialBlurFadeInDuration);
    r.Field("postProcessRadialBlurDuration", s.postProcessRadialBlurDuration);
    r.Field("postProcessRadialBlurFadeOutDuration", s.postProcessRadialBlurFadeOutDuration);
    r.Field("freeDiamondRewardCount", s.freeDiamondRewardCount);
    r.Field("freeDiamondTotalGetCount", s.freeDiamondTotalGetCount);
    r.Field("freeDiamondIntervalSeconds", s.freeDiamondIntervalSeconds);
    r.Field("autoMergeDuration", s.autoMergeDuration);
    r.Field("autoMergeDiamondCost", s.autoMergeDiamondCost);
    r.Field("autoMergeInterval", s.autoMergeInterval);
    r.Field("saveScrambleKey", s.saveScrambleKey);
}

void Bind(ObjectReader& r, CarSetting& s) {
    r.Field("beginDriftAnimationCurve", s.beginDriftAnimationCurve);
    r.Field("beginDriftAnimDuration", s.beginDriftAnimDuration);
    r.Field("beginForwardAcceleration", s.beginForwardAcceleration);
    r.Field("beginMaxSideAngle", s.beginMaxSideAngle);
    r.Field("forwardSpeed", s.forwardSpeed);
    r.Field("overrideForwardSpeed", s.overrideForwardSpeed);
    r.Field("forwardAcceleration", s.forwardAcceleration);
    r.Field("forwardDeceleration", s.forwardDeceleration);
    r.Field("forwardDecelerationWhenThroughFinishLine", s.forwardDecelerationWhenThroughFinishLine);
    r.Field("sideMaxSpeedToForwardSpeedRatio", s.sideMaxSpeedToForwardSpeedRatio);
    r.Field("overrideSideMaxSpeedRatio", s.overrideSideMaxSpeedRatio);
    r.Field("sideSpeedAcceleration", s.sideSpeedAcceleration);
    r.Field("sideSpeedDeceleration", s.sideSpeedDeceleration);
    r.Field("modelMaxSideAngle", s.modelMaxSideAngle);
    r.Field("modelSideAngleSpeed", s.modelSideAngleSpeed);
    r.Field("resetTowardsDriftingDuration", s.resetTowardsDriftingDuration);
    r.Field("resetTowardsDriftingAnimationCurve", s.resetTowardsDriftingAnimationCurve);
    r.Field("resetTowardsDriftingEnableWhenSideSpeedGreaterThan",
            s.resetTowardsDriftingEnableWhenSideSpeedGreaterThan);
    r.Field("boosterCheckRadius", s.boosterCheckRadius);
    r.Field("planeBoosterIncreaseSpeed", s.planeBoosterIncreaseSpeed);
    r.Field("planeBoosterIncreaseSpeedEffectTime", s.planeBoosterIncreaseSpeedEffectTime);
    r.Field("rampBoosterIncreaseSpeed", s.rampBoosterIncreaseSpeed);
    r.Field("rampBoosterCarJumpHeight", s.rampBoosterCarJumpHeight);
    r.Field("rampBoosterCarJumpInAirTime", s.rampBoosterCarJumpInAirTime);
    r.Field("rampBoosterJumpMaxPitchAngle", s.rampBoosterJumpMaxPitchAngle);
    r.Field("carLandShakeAnimationCurve", s.carLandShakeAnimationCurve);
    r.Field("breakApartCountMin", s.breakApartCountMin);
    r.Field("breakApartCountMax", s.breakApartCountMax);
    r.Field("breakForceMultiplier", s.breakForceMultiplier);
    r.Field("breakTorque", s.breakTorque);
    r.Field("speedIncreaseByBreak", s.speedIncreaseByBreak);
    r.Field("speedIncreaseByBreakEffectTime", s.speedIncreaseByBreakEffectTime);
    r.Field("speedIncreaseBySpecialCollideEffectTime", s.speedIncreaseBySpecialCollideEffectTime);
    r.Field("stopAngleYWhenThroughFinishLine", s.stopAngleYWhenThroughFinishLine);
    r.Field("brakePrintShowRotateYAngle", s.brakePrintShowRotateYAngle);
    r.Field("wheelRotateSpeed", s.wheelRotateSpeed);
    r.Field("wheelMaxAngle", s.wheelMaxAngle);
    r.Field("forwardSpeedFactorOfSlowestCar", s.forwardSpeedFactorOfSlowestCar);
    r.Field("forwardSpeedFactorOfFastestCar", s.forwardSpeedFactorOfFastestCar);
    r.Field("forwardAccelerationFactorOfSlowestCar", s.forwardAccelerationFactorOfSlowestCar);
    r.Field("forwardAccelerationFactorOfFastestCar", s.forwardAccelerationFactorOfFastestCar);
}

void Bind(ObjectReader& r, AiSetting& s) {
    r.Field("aiCount", s.aiCount);
    r.Field("lowAiLevelSpawnProbability", s.lowAiLevelSpawnProbability);
    r.Field("canSideMoveProbability", s.canSideMoveProbability);
    r.Field("sideMaxSpeedRatioMin", s.sideMaxSpeedRatioMin);
    r.Field("sideMaxSpeedRatioMax", s.sideMaxSpeedRatioMax);
    r.Field("waitingAtEdgeMinTime", s.waitingAtEdgeMinTime);
    r.Field("waitingAtEdgeMaxTime", s.waitingAtEdgeMaxTime);
    r.Field("forwardSpeedWhenStartBoosting", s.forwardSpeedWhenStartBoosting);
    r.Field("eachAiDistanceInMatch", s.eachAiDistanceInMatch);
    r.Field("eachAiDistanceAtStartPoint", s.eachAiDistanceAtStartPoint);
    r.Field("aiLeadingDistanceAtStart", s.aiLeadingDistanceAtStart);
    r.Field("aiCarLevelMostLowerThanPlayer", s.aiCarLevelMostLowerThanPlayer);
    r.Field("aiCarLevelMostUpperThanPlayer", s.aiCarLevelMostUpperThanPlayer);
    r.Field("aiDynamicForwardSpeedMaxValue", s.aiDynamicForwardSpeedMaxValue);
    r.Field("aiDynamicForwardSpeedMinValue", s.aiDynamicForwardSpeedMinValue);
    r.Field("aiDynamicForwardSpeedIncreaseWhenRaceComplete", s.aiDynamicForwardSpeedIncreaseWhenRaceComplete);
    r.Field("aiForwardSpeedScale", s.aiForwardSpeedScale);
    r.Field("aiForwardSpeedChangePerLevel", s.aiForwardSpeedChangePerLevel);
    r.Field("aiForwardSpeedChangeAtFastestCar", s.aiForwardSpeedChangeAtFastestCar);
}

void Bind(ObjectReader& r, AdvertisementSetting& s) {
    r.Field("key", s.key);
    r.Field("androidRewardKey", s.androidRewardKey);
    r.Field("androidBannerKey", s.androidBannerKey);
    r.Field("iosRewardKey", s.iosRewardKey);
    r.Field("iosBannerKey", s.iosBannerKey);
}

void Bind(ObjectReader& r, ReportSetting& s) {
    r.Field("attributionDevKey", s.attributionDevKey);
    r.Field("attributionIosAppId", s.attributionIosAppId);
}

void Bind(ObjectReader& r, MergeCarSetting& s) {
    r.Field("canPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel",
            s.canPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel);
    r.Field("quickPurchaseCarMinLevelLowerThanUnlockCarMaxLevel",
            s.quickPurchaseCarMinLevelLowerThanUnlockCarMaxLevel);
    r.Field("quickPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel",
            s.quickPurchaseCarMaxLevelLowerThanUnlockCarMaxLevel);
}

void Bind(ObjectReader& r, RoadSetting& s) {
    r.Field("roadUnitCount", s.roadUnitCount);
    r.Field("striaghtRoadUnitAtStartLine", s.striaghtRoadUnitAtStartLine);
    r.Field("horizontalCurveRoadUnitMinCount", s.horizontalCurveRoadUnitMinCount);
    r.Field("horizontalCurveRoadUnitMaxCount", s.horizontalCurveRoadUnitMaxCount);
    r.Field("verticalCurveRoadUnitMinCount", s.verticalCurveRoadUnitMinCount);
    r.Field("verticalCurveRoadUnitMaxCount", s.verticalCurveRoadUnitMaxCount);
    r.Field("planeBoosterSpawnMinCount", s.planeBoosterSpawnMinCount);
    r.Field("planeBoosterSpawnMaxCount", s.planeBoosterSpawnMaxCount);
    r.Field("planeBoosterSpawnStartRoadUnitIndex", s.planeBoosterSpawnStartRoadUnitIndex);
    r.Field("planeBoosterSpawnEndRoadUnitIndex", s.planeBoosterSpawnEndRoadUnitIndex);
    r.Field("rampBoosterSpawnStartRoadUnitIndex", s.rampBoosterSpawnStartRoadUnitIndex);
    r.Field("rampBoosterSpawnEndRoadUnitIndex", s.rampBoosterSpawnEndRoadUnitIndex);
    r.Field("allowedMaxHorizontalCurveRoadAngle", s.allowedMaxHorizontalCurveRoadAngle);
    r.Field("allowedMaxVerticalCurveRoadAngle", s.allowedMaxVerticalCurveRoadAngle);
}

void Bind(ObjectReader& r, RoadEntityNameSet& s) { r.Field("allRoadStyleSetList", s.allRoadStyleSetList); }

void Bind(ObjectReader& r, RegionFlagSpriteNameSet& s) {
    r.Field("regionFlagSpriteNames", s.regionFlagSpriteNames);
}

void Bind(ObjectReader& r, MatchCameraSetting& s) {
    r.Field("beginCameraMovementDuration", s.beginCameraMovementDuration);
    r.Field("beginDistanceToTarget", s.beginDistanceToTarget);
    r.Field("beginHeightToRoadSurface", s.beginHeightToRoadSurface);
    r.Field("beginLookToTargetPercent", s.beginLookToTargetPercent);
    r.Field("beginPositionMovementEase", s.beginPositionMovementEase);
    r.Field("beginFov", s.beginFov);
    r.Field("beginFovEase", s.beginFovEase);
    r.Field("minDistanceToTarget", s.minDistanceToTarget);
    r.Field("maxDistanceToTarget", s.maxDistanceToTarget);
    r.Field("distanceChangeFactorByTargetSpeed", s.distanceChangeFactorByTargetSpeed);
    r.Field("distanceChangeSpeed", s.distanceChangeSpeed);
    r.Field("minFOV", s.minFOV);
    r.Field("maxFOV", s.maxFOV);
    r.Field("fovChangeFactorByTargetSpeed", s.fovChangeFactorByTargetSpeed);
    r.Field("fovChangeSpeed", s.fovChangeSpeed);
    r.Field("lookToTargetPercent", s.lookToTargetPercent);
    r.Field("heightToRoadSurface", s.heightToRoadSurface);
    r.Field("followHeightWhenCarJumping", s.followHeightWhenCarJumping);
    r.Field("collideShakeDuration", s.collideShakeDuration);
    r.Field("collideShakeStrength", s.collideShakeStrength);
    r.Field("collideShakeVibrato", s.collideShakeVibrato);
    r.Field("collideShakeRandomness", s.collideShakeRandomness);
    r.Field("specialCarCollideFocusDuration", s.specialCarCollideFocusDuration);
    r.Field("specialCarCollideCameraFocusDistance", s.specialCarCollideCameraFocusDistance);
    r.Field("specialCarCollideCameraFocusHeightOffset", s.specialCarCollideCameraFocusHeightOffset);
    r.Field("specialCarCollideCameraFocusResetToNormalTime", s.specialCarCollideCameraFocusResetToNormalTime);
}

// The record changes only when the whole asset applies.
template <class T>
void ParseInto(std::string_view file, std::string_view text, T& out) {
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // also numbers beyond double, not only syntax
        Fail(Where(file), std::string("not valid JSON: ") + e.what());
    }
    T record = out;
    ReadRecord(j, record, Where(file));
    out = std::move(record);
}

}  // namespace

void SettingParser::Parse(std::string_view file, std::string_view json, GameSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, CarSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, AiSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, AdvertisementSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, ReportSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, MergeCarSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, RoadSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, RoadEntityNameSet& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, RegionFlagSpriteNameSet& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, MatchCameraSetting& out) {
    ParseInto(file, json, out);
}

}  // namespace game
