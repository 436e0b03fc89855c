/*
 * Gathers the game's tuning numbers in one record of public fields, each with a default that
 * stands when the asset leaves its key out. Four methods derive an answer from them: one halves
 * the road width, the others look up a combo or a car level in an authored list. The colour and
 * air-drop lookups take the first entry that fits, and the multiplier lookup uses the combo as a
 * position, so the order of entries in the asset is part of the data. The lists start empty; the
 * colour and air-drop lookups then throw a GameLogicException, while the multiplier lookup answers
 * 1.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace game {

// Designer-tuned numbers of the whole game, loaded once from "Setting/GameSetting.asset".
class GameSetting {
public:
    // An entry covers combos up to and including its own number. Entries have to stand in rising
    // order, because the first that fits wins: with 3, 6 and 10 a combo of 4 gets the colour of 6,
    // but in the order 10, 3, 6 it would get that of 10. A combo above the highest entry throws.
    struct FirePathColorConfig {
        int combo = 0;
        // Opaque white by default. The asset may write three numbers instead of four, and alpha is
        // then 1.
        glm::vec4 color{1, 1, 1, 1};

        // The asset's keys, each bound once to its field: the setting parser reads through this.
        template <class Binder>
        void BindFields(Binder& b) {
            b.Bind("combo", combo);
            b.Bind("color", color);
        }
    };
    // Tells how many levels below the highest unlocked car the air-drop reward lies, for players
    // up to and including the target level. Entries need rising targets, since the search stops at
    // the first target that is not below the player's level; the last entry also serves levels
    // beyond its target.
    struct AirDropRewardCarLevelConfig {
        int targetMaxUnlockCarLevel = 34;
        int levelLowerThanTargetLevel = 6;

        // The asset's keys, each bound once to its field: the setting parser reads through this.
        template <class Binder>
        void BindFields(Binder& b) {
            b.Bind("targetMaxUnlockCarLevel", targetMaxUnlockCarLevel);
            b.Bind("levelLowerThanTargetLevel", levelLowerThanTargetLevel);
        }
    };

    // Computed at each call, so it follows a later change of roadWidth; a width of 9 gives 4.5,
    // and the default width gives 0.
    float RoadHalfWidth() const { return roadWidth * 0.5f; }
    // Colour of the first configured combo at or above the given one.
    glm::vec4 GetComboFirePathColor(int combo) const;
    // Coin multiplier of a combo count; 1 outside the configured list.
    int GetComboCoinRewardMultiplier(int combo) const;
    // Subtracts the fitting entry's offset, raises the result to airDropCarRewardMinLevel, then
    // caps it at the given level and keeps it at 1 or more. With one entry of target 34 and offset
    // 6, level 20 gives 14, level 5 gives -1 raised to 2, and level 1 gives 2 capped to 1. The cap
    // has to follow the minimum, or a new player would be given a car above the highest one
    // unlocked. Throws when no entry is configured.
    int GetAirDropRewardCarLevel(int maxUnlockCarLevel) const;

    float roadWidth = 0;
    float nameBillboardFadeMinDistance = 10;
    float nameBillboardFadeMaxDistance = 15;
    float rampBoosterForwardSpeed = 10;
    float rampBoosterSideSpeed = 10;
    float rampBoosterStartMoveWhenDistanceToLocalPlayerLessThan = 30;
    int breakCarThrowOutCoinCount = 3;
    int firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace = 4;
    int firstRaceDeleteAheadOfPlayerRoadCountWhenPlayerIsSpecificPlace = 10;
    int firstRaceFixedCoinReward = 2100;
    int switchToNextRoadStylePerLevel = 5;
    // A list written in the asset replaces the whole list held here; nothing is appended or
    // merged.
    std::vector<int> completeDestroyAiWhenCombos;
    std::vector<FirePathColorConfig> firePathColorConfigs;
    float firePathDuration = 2;
    // The first element belongs to combo 1. With 1, 2, 4 a combo of 3 pays 4 times, while a combo
    // of 4 lies past the end and pays once, not 4 times: the last element does not carry on.
    std::vector<int> comboCoinRewardMultipliers;
    float carBreakMinTimeScale = 0.3f;
    float carBreakToTimeMinScaleTime = 0.5f;
    float carBreakMinTimeScaleDuration = 0.5f;
    float carBreakResetTimeScaleTime = 0.5f;
    float completeDestroyCarTimeMinScale = 0.1f;
    float completeDestroyCarToTimeMinScaleTime = 0.5f;
    float completeDestroyCarMinTimeScaleDuration = 2;
    float completeDestroyCarResetTimeScaleTime = 0.5f;
    int inShopCarLevelHigherThanQuickBuyCarLevel = 1;
    int inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel = 2;
    float idleCoinEarningIntervalTime = 3;
    int idleCoinRainMultiple = 3;
    float idleCoinRainMultipleEarningDuration = 180;
    int raceCompleteWatchAdCoinMultiple = 5;
    int airDropEnableMinPlayerLevel = 3;
    // Needs at least one entry before GetAirDropRewardCarLevel is called.
    std::vector<AirDropRewardCarLevelConfig> airDropRewardCarLevelConfigs;
    int airDropCarRewardCount = 4;
    // Gives way to the player's own highest level: with a minimum of 2, a player at level 1 still
    // gets a car of level 1.
    int airDropCarRewardMinLevel = 2;
    float airDropSpawnWhenNotClicked = 30;
    float airDropSpawnWhenHaveClicked = 120;
    float airDropDropOutDuration = 15;
    float airDropXMoveSpeed = 1;
    float guideControlInFirstRaceTimeScale = 0.2f;
    int offlineEarningCanGetWhenLeaveGameAtLeastSeconds = 60;
    int offlineEarningWatchAdMultiple = 3;
    int luckyWheelActivePlayerLevel = 9;
    int luckyWheelDiamondCost = 5;
    // Advertisement spins of the wheel a player gets per local day.
    int luckyWheelDailyWatchAdCount = 5;
    // Seconds between two cars the shop gives for an advertisement.
    int shopAdCarCooldownSeconds = 1800;
    // The level-up window's reward multiple for an advertisement.
    int levelUpWatchAdMultiple = 3;
    bool postProcessRadialBlurDefaultEnable = true;
    float postProcessRadialBlurFadeInDuration = 0.3f;
    float postProcessRadialBlurDuration = 3;
    float postProcessRadialBlurFadeOutDuration = 0.3f;
    int freeDiamondRewardCount = 100;
    int freeDiamondTotalGetCount = 10;
    // The default is 24 hours in seconds.
    int freeDiamondIntervalSeconds = 86400;
    // The auto-merge boost: how long one boost lasts, its diamond price, and the pause between
    // two of its merges (seconds; the merge animation itself takes half a second).
    float autoMergeDuration = 60;
    int autoMergeDiamondCost = 10;
    // At the default, 75 such pauses fill a boost of 60 seconds, so a change to either number
    // shifts how many merges one boost can bring.
    float autoMergeInterval = 0.8f;
    // Read from older assets and ignored: the save's scramble key is a constant of the code
    // (PersistenceDataCodec::kScrambleKey), so editing this asset cannot lock the player out.
    std::array<uint8_t, 5> saveScrambleKey{0x6B, 0x3A, 0xD2, 0x19, 0x84};

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        // Keys are looked up by name, so the order of these calls has no effect on the result. A
        // new field needs a line here as well, or an asset that sets it is refused for an unknown
        // key.
        b.Bind("roadWidth", roadWidth);
        b.Bind("nameBillboardFadeMinDistance", nameBillboardFadeMinDistance);
        b.Bind("nameBillboardFadeMaxDistance", nameBillboardFadeMaxDistance);
        b.Bind("rampBoosterForwardSpeed", rampBoosterForwardSpeed);
        b.Bind("rampBoosterSideSpeed", rampBoosterSideSpeed);
        b.Bind("rampBoosterStartMoveWhenDistanceToLocalPlayerLessThan",
               rampBoosterStartMoveWhenDistanceToLocalPlayerLessThan);
        b.Bind("breakCarThrowOutCoinCount", breakCarThrowOutCoinCount);
        b.Bind("firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace",
               firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace);
        b.Bind("firstRaceDeleteAheadOfPlayerRoadCountWhenPlayerIsSpecificPlace",
               firstRaceDeleteAheadOfPlayerRoadCountWhenPlayerIsSpecificPlace);
        b.Bind("firstRaceFixedCoinReward", firstRaceFixedCoinReward);
        b.Bind("switchToNextRoadStylePerLevel", switchToNextRoadStylePerLevel);
        b.Bind("completeDestroyAiWhenCombos", completeDestroyAiWhenCombos);
        // Each element is an object read through the entry's own BindFields and starts from the
        // entry's defaults, so one without a color is opaque white.
        b.Bind("firePathColorConfigs", firePathColorConfigs);
        b.Bind("firePathDuration", firePathDuration);
        b.Bind("comboCoinRewardMultipliers", comboCoinRewardMultipliers);
        b.Bind("carBreakMinTimeScale", carBreakMinTimeScale);
        b.Bind("carBreakToTimeMinScaleTime", carBreakToTimeMinScaleTime);
        b.Bind("carBreakMinTimeScaleDuration", carBreakMinTimeScaleDuration);
        b.Bind("carBreakResetTimeScaleTime", carBreakResetTimeScaleTime);
        b.Bind("completeDestroyCarTimeMinScale", completeDestroyCarTimeMinScale);
        b.Bind("completeDestroyCarToTimeMinScaleTime", completeDestroyCarToTimeMinScaleTime);
        b.Bind("completeDestroyCarMinTimeScaleDuration", completeDestroyCarMinTimeScaleDuration);
        b.Bind("completeDestroyCarResetTimeScaleTime", completeDestroyCarResetTimeScaleTime);
        b.Bind("inShopCarLevelHigherThanQuickBuyCarLevel", inShopCarLevelHigherThanQuickBuyCarLevel);
        b.Bind("inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel",
               inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel);
        b.Bind("idleCoinEarningIntervalTime", idleCoinEarningIntervalTime);
        b.Bind("idleCoinRainMultiple", idleCoinRainMultiple);
        b.Bind("idleCoinRainMultipleEarningDuration", idleCoinRainMultipleEarningDuration);
        b.Bind("raceCompleteWatchAdCoinMultiple", raceCompleteWatchAdCoinMultiple);
        b.Bind("airDropEnableMinPlayerLevel", airDropEnableMinPlayerLevel);
        // An entry that leaves out a key takes the struct's default for it: a missing
        // levelLowerThanTargetLevel counts as 6.
        b.Bind("airDropRewardCarLevelConfigs", airDropRewardCarLevelConfigs);
        b.Bind("airDropCarRewardCount", airDropCarRewardCount);
        b.Bind("airDropCarRewardMinLevel", airDropCarRewardMinLevel);
        b.Bind("airDropSpawnWhenNotClicked", airDropSpawnWhenNotClicked);
        b.Bind("airDropSpawnWhenHaveClicked", airDropSpawnWhenHaveClicked);
        b.Bind("airDropDropOutDuration", airDropDropOutDuration);
        b.Bind("airDropXMoveSpeed", airDropXMoveSpeed);
        b.Bind("guideControlInFirstRaceTimeScale", guideControlInFirstRaceTimeScale);
        b.Bind("offlineEarningCanGetWhenLeaveGameAtLeastSeconds",
               offlineEarningCanGetWhenLeaveGameAtLeastSeconds);
        b.Bind("offlineEarningWatchAdMultiple", offlineEarningWatchAdMultiple);
        b.Bind("luckyWheelActivePlayerLevel", luckyWheelActivePlayerLevel);
        b.Bind("luckyWheelDiamondCost", luckyWheelDiamondCost);
        b.Bind("luckyWheelDailyWatchAdCount", luckyWheelDailyWatchAdCount);
        b.Bind("shopAdCarCooldownSeconds", shopAdCarCooldownSeconds);
        b.Bind("levelUpWatchAdMultiple", levelUpWatchAdMultiple);
        b.Bind("postProcessRadialBlurDefaultEnable", postProcessRadialBlurDefaultEnable);
        b.Bind("postProcessRadialBlurFadeInDuration", postProcessRadialBlurFadeInDuration);
        b.Bind("postProcessRadialBlurDuration", postProcessRadialBlurDuration);
        b.Bind("postProcessRadialBlurFadeOutDuration", postProcessRadialBlurFadeOutDuration);
        b.Bind("freeDiamondRewardCount", freeDiamondRewardCount);
        b.Bind("freeDiamondTotalGetCount", freeDiamondTotalGetCount);
        b.Bind("freeDiamondIntervalSeconds", freeDiamondIntervalSeconds);
        b.Bind("autoMergeDuration", autoMergeDuration);
        b.Bind("autoMergeDiamondCost", autoMergeDiamondCost);
        b.Bind("autoMergeInterval", autoMergeInterval);
        // Stays bound although the value is ignored, because the parser refuses keys it has not
        // been told about: without this line, older assets that write it would no longer load.
        // When present it must still be five numbers from 0 to 255.
        b.Bind("saveScrambleKey", saveScrambleKey);
    }
};

}  // namespace game
