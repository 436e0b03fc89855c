#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/numbers/BigInteger.h"

namespace game {

class GameDataSystem;
struct PersistenceData;

// One day's prize of the daily reward's calendar.
struct DailyPrize {
    int day = 0;
    BigInteger coins;
    int diamonds = 0;
    // Cars that land as gift boxes: the gift boxes' cars, then the day's car.
    std::vector<int> giftBoxCarLevels;
    int carLevel = 0;  // 0: no car on this day
};

// The daily reward: a seven-day calendar, one claim per local day. A missed day keeps the
// calendar where it was, so a player who skips a day loses that day's prize but not the week's
// progress. Clock changes are handled as the free diamonds handle them: a date turned back grants
// nothing twice, and a claim dated in the future counts as made today.
class DailyRewardRules {
public:
    static constexpr int kDays = 7;
    static constexpr int kAdMultiple = 2;

    // The prize of a calendar day (1 to 7) for a garage earning coinsPerMinute idle whose best car
    // is maxUnlockCarLevel, times multiple. Throws GameLogicException when the day has no row.
    static DailyPrize PrizeOfDay(int day, const BigInteger& coinsPerMinute, int maxUnlockCarLevel,
                                 int multiple = 1);
    // The best car level up to maxUnlockCarLevel whose first coin price is at most coins (1 at least).
    static int CarWorth(const BigInteger& coins, int maxUnlockCarLevel);
    // The calendar day the next claim takes.
    static int NextDay(const PersistenceData& data);
    static bool CanClaim(const PersistenceData& data, std::chrono::year_month_day today);
    // A claim stored with a date after today (the clock was set back since) is moved to today.
    // True when it changed the record.
    static bool HoldClockToToday(PersistenceData& data, std::chrono::year_month_day today);
    // Claims today's prize: marks the day, queues its cars, adds its diamonds, pays the coins
    // through payCoins (the save's balance when empty) and writes the save at once. Nothing when
    // today is claimed already.
    static std::optional<DailyPrize> Claim(GameDataSystem& data, int multiple,
                                           const std::function<void(const BigInteger&)>& payCoins = {});

    // "yyyy/M/d" (as FormatDate writes it); nothing when the text is not such a date.
    static std::optional<std::chrono::year_month_day> ParseDate(const std::string& text);
};

}  // namespace game
