/*
 * Works out, checks and pays the daily prize. Claim drives the rest: it first pulls a last claim
 * date that cannot be right back to today, then asks whether today is still open, builds the prize
 * from the table row of the next calendar day, and only then changes the record and saves. The
 * position in the week is not stored; it is derived from the running count of claimed days.
 * Amounts in minutes are turned into coins at the garage's current income, so the same day pays
 * more to a richer garage.
 */
#include "game/garage/daily/DailyRewardRules.h"
#include "game/data/save/LocalDate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/DailyRewardTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

// Climbs from level 2 and stops at the first level that has no row, no price or a price above
// coins, so it relies on prices rising with the level. With first prices of 100, 400 and 900 for
// levels 2 to 4, 500 coins give level 3.
int DailyRewardRules::CarWorth(const BigInteger& coins, int maxUnlockCarLevel) {
    int level = 1;
    for (int l = 2; l <= maxUnlockCarLevel; ++l) {
        const VehicleGoldPriceTable::Row* row = VehicleGoldPriceTable::Find(l);
        if (!row || row->BuyPricesList().empty()) break;
        if (NumberUtility::ToBigInteger(row->BuyPricesList().front()) > coins) break;
        level = l;
    }
    return level;
}

DailyPrize DailyRewardRules::PrizeOfDay(int day, const BigInteger& coinsPerMinute, int maxUnlockCarLevel,
                                        int multiple) {
    const DailyRewardTable::Row* row = DailyRewardTable::Find(day);
    if (!row) throw GameLogicException("DailyRewardTable no key: " + std::to_string(day));
    if (row->IncomeMinutes() < 0 || row->Diamonds() < 0 || row->GiftBoxes() < 0)
        throw GameLogicException("DailyRewardTable day " + std::to_string(day) + ": negative prize");
    // A multiple of zero or less counts as a plain claim.
    multiple = std::max(1, multiple);
    DailyPrize prize;
    prize.day = day;
    prize.coins = RewardIncome::CoinsFor(row->IncomeMinutes() * multiple, coinsPerMinute);
    prize.diamonds = row->Diamonds() * multiple;
    const int best = std::max(1, maxUnlockCarLevel);
    if (row->GiftBoxes() > 0) {
        const int boxLevel = SettingUtility::GameSetting().GetAirDropRewardCarLevel(best);
        // One entry for each box, all of the same level: 2 boxes at multiple 2 give four entries.
        prize.giftBoxCarLevels.assign(static_cast<size_t>(row->GiftBoxes() * multiple), boxLevel);
    }
    if (row->CarIncomeMinutes() > 0) {
        // The multiple is left out of the car's worth. Doubling gives the same car twice instead
        // of one car of a higher level.
        prize.carLevel = CarWorth(RewardIncome::CoinsFor(row->CarIncomeMinutes(), coinsPerMinute), best);
        for (int i = 0; i < multiple; ++i) prize.giftBoxCarLevels.push_back(prize.carLevel);
    }
    return prize;
}

int DailyRewardRules::NextDay(const PersistenceData& data) {
    // The claimed count keeps growing and is wrapped here: 0 gives day 1, 6 gives day 7 and 7
    // gives day 1 again. A negative count reads as 0.
    return std::max(0, data.dailyRewardClaimedDays) % kDays + 1;
}

bool DailyRewardRules::CanClaim(const PersistenceData& data, std::chrono::year_month_day today) {
    if (data.dailyRewardLastClaimDate.empty()) return true;
    const auto last = ParseDate(data.dailyRewardLastClaimDate);
    // An unreadable date counts as claimed today: damage must not pay twice.
    return last && std::chrono::sys_days(*last) < std::chrono::sys_days(today);
}

bool DailyRewardRules::HoldClockToToday(PersistenceData& data, std::chrono::year_month_day today) {
    if (data.dailyRewardLastClaimDate.empty()) return false;
    const auto last = ParseDate(data.dailyRewardLastClaimDate);
    // A date of today or earlier is left alone. A later or unreadable one becomes today, which
    // refuses a claim now but opens the next one tomorrow; left as it was, it would block claims
    // until that date had passed, or for good if unreadable.
    if (last && std::chrono::sys_days(*last) <= std::chrono::sys_days(today)) return false;
    engine::Log::Warning("daily reward: last claim \"" + data.dailyRewardLastClaimDate +
                         "\" is not a past date, counted as today");
    data.dailyRewardLastClaimDate = FormatDate(today);
    return true;
}

std::optional<DailyPrize> DailyRewardRules::Claim(GameDataSystem& data, int multiple,
                                                  const std::function<void(const BigInteger&)>& payCoins) {
    PersistenceData& record = data.EditData();
    const auto today = data.LocalToday();
    HoldClockToToday(record, today);
    if (!CanClaim(record, today)) return std::nullopt;
    // Built before the record changes: NextDay reads the count that is raised below, and a bad
    // table row throws while the day is still unclaimed.
    DailyPrize prize =
        PrizeOfDay(NextDay(record), RewardIncome::CoinsPerMinute(data), data.MaxUnlockCarLevel(), multiple);
    record.dailyRewardClaimedDays = std::max(0, record.dailyRewardClaimedDays) + 1;
    record.dailyRewardLastClaimDate = FormatDate(today);
    if (!prize.giftBoxCarLevels.empty()) data.AddExtraCarToData(prize.giftBoxCarLevels);
    if (prize.diamonds > 0) data.IncreaseDiamond(prize.diamonds);
    // The coins are paid before the save, so whatever payCoins has put into the balance by the
    // time it returns is written with the day.
    if (payCoins)
        payCoins(prize.coins);
    else
        data.IncreaseCoin(prize.coins);
    // The day, its coins, diamonds and cars reach the file together.
    data.SaveDataImmediate();
    engine::Log::Info("daily reward: day " + std::to_string(prize.day) + " claimed" +
                      (multiple > 1 ? " x" + std::to_string(multiple) : std::string()));
    return prize;
}

// Reads the text in one pass, with part as the index of the number being read and digits as its
// length so far.
std::optional<std::chrono::year_month_day> DailyRewardRules::ParseDate(const std::string& text) {
    int parts[3] = {0, 0, 0};
    int part = 0, digits = 0;
    for (char c : text) {
        if (c == '/') {
            // Refuses a slash with no number before it, and a third slash, which would also push
            // part past the end of the array.
            if (digits == 0 || ++part > 2) return std::nullopt;
            // A fifth digit in a row falls through to the refusal below, which keeps each number
            // at 9999 or less.
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 4) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits == 0) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[2])}};
    // The calendar check catches days such as 30 February. Year 0 is valid to std::chrono, so it
    // is refused separately.
    if (!date.ok() || parts[0] < 1) return std::nullopt;
    return date;
}

}  // namespace game
