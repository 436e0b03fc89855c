#pragma once

#include <tuple>

#include "game/data/save/PersistenceData.h"

namespace game {

// One save key: its name in the file and the record member it holds.
template <class T>
struct SaveKey {
    const char* name;
    T PersistenceData::*member;
};

template <class T>
constexpr SaveKey<T> Key(const char* name, T PersistenceData::*member) {
    return {name, member};
}

// Every key of the save file in the order it is written. Writing, reading and the tests walk this
// list, so a new key is one line here (plus its member in PersistenceData).
inline constexpr auto kSaveKeys = std::make_tuple(
    Key("totalGameTime", &PersistenceData::totalGameTime),
    Key("gameLaunchTimes", &PersistenceData::gameLaunchTimes), Key("raceLevel", &PersistenceData::raceLevel),
    Key("playerLevel", &PersistenceData::playerLevel), Key("coinCount", &PersistenceData::coinCount),
    Key("totalCoinCountInHistory", &PersistenceData::totalCoinCountInHistory),
    Key("diamondCount", &PersistenceData::diamondCount), Key("exp", &PersistenceData::exp),
    Key("slotCarLevels", &PersistenceData::slotCarLevels),
    Key("giftBoxOnSlotIndexList", &PersistenceData::giftBoxOnSlotIndexList),
    Key("maxUnlockCarLevel", &PersistenceData::maxUnlockCarLevel),
    Key("currentSelectedCarLevel", &PersistenceData::currentSelectedCarLevel),
    Key("carPurchaseRecorder", &PersistenceData::carPurchaseRecorder),
    Key("playerName", &PersistenceData::playerName), Key("aiForwardSpeed", &PersistenceData::aiForwardSpeed),
    Key("guideStep", &PersistenceData::guideStep), Key("extraCarLevels", &PersistenceData::extraCarLevels),
    Key("soundEnable", &PersistenceData::soundEnable),
    Key("vibrationEnable", &PersistenceData::vibrationEnable),
    Key("lastLeaveGameUTCTime", &PersistenceData::lastLeaveGameUTCTime),
    Key("luckyWheelPlayedCount", &PersistenceData::luckyWheelPlayedCount),
    Key("luckyWheelTodayWatchAdRemainedCount", &PersistenceData::luckyWheelTodayWatchAdRemainedCount),
    Key("luckyWheelLastDrawDateTime", &PersistenceData::luckyWheelLastDrawDateTime),
    Key("graphicQuality", &PersistenceData::graphicQuality),
    Key("lastGetFreeDiamondUtcTime", &PersistenceData::lastGetFreeDiamondUtcTime),
    Key("freeDiamondGetTimes", &PersistenceData::freeDiamondGetTimes),
    Key("lastShopAdCarUtcTime", &PersistenceData::lastShopAdCarUtcTime),
    Key("dailyRewardClaimedDays", &PersistenceData::dailyRewardClaimedDays),
    Key("dailyRewardLastClaimDate", &PersistenceData::dailyRewardLastClaimDate),
    Key("dailyRewardShownDate", &PersistenceData::dailyRewardShownDate),
    Key("autoMergeRemainedSeconds", &PersistenceData::autoMergeRemainedSeconds),
    Key("missionIds", &PersistenceData::missionIds),
    Key("missionProgress", &PersistenceData::missionProgress),
    Key("missionsClaimed", &PersistenceData::missionsClaimed),
    Key("ghostEnable", &PersistenceData::ghostEnable));

// Calls visit(name, member pointer) for every save key in order.
template <class Visit>
void ForEachSaveKey(Visit&& visit) {
    std::apply([&](const auto&... key) { (visit(key.name, key.member), ...); }, kSaveKeys);
}

}  // namespace game
