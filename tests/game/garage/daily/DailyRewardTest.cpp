#include "../GarageFixture.h"

#include "game/data/save/LocalDate.h"
#include "game/data/tables/DailyRewardTable.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/daily/DailyRewardButton.h"
#include "game/garage/daily/DailyRewardForm.h"
#include "game/garage/daily/DailyRewardRules.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/garage/missions/MissionForm.h"

using namespace game;
using namespace garage_test;
using namespace std::chrono;

namespace {

constexpr year_month_day kToday{year{2027}, January, day{4}};

class DailyRewardTest : public GarageFixture {
protected:
    // A save whose daily reward waits: the calendar opens by itself.
    void LaunchWaiting(nlohmann::json save) {
        save["dailyRewardLastClaimDate"] = "";
        Launch(save);
        engine->RunFor(1.0f);
    }
    DailyRewardForm* Window() { return UIUtility::GetForm<DailyRewardForm>(FormType::DailyRewardForm); }
};

// The first coin price of a car level.
BigInteger FirstPrice(int level) {
    return NumberUtility::ToBigInteger(VehicleGoldPriceTable::Find(level)->BuyPricesList().front());
}

}  // namespace

TEST_F(DailyRewardTest, TheCalendarOpensByItselfAndTheClaimIsInTheFileAtTheTap) {
    auto save = Slots({4, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 4;
    save["diamondCount"] = 3;
    LaunchWaiting(save);
    DailyRewardForm* window = Window();
    ASSERT_NE(window, nullptr) << "the first garage visit of the day opens the calendar";
    ASSERT_TRUE(window->Claimable());
    EXPECT_EQ(window->Day(), 1);
    const DailyPrize prize = window->PrizeOf(1);
    EXPECT_EQ(prize.coins, RewardIncome::CoinsFor(DailyRewardTable::Find(1)->IncomeMinutes(),
                                                  RewardIncome::CoinsPerMinute(Data())));
    const BigInteger coins = Data().CoinCount();
    Tap(window->CollectButton().GetNode());
    // In the file before any animation ends: a kill now loses nothing, and cannot claim twice.
    const auto saved = SavedFile();
    EXPECT_EQ(saved["dailyRewardClaimedDays"].get<int>(), 1);
    EXPECT_EQ(saved["dailyRewardLastClaimDate"].get<std::string>(), FormatDate(Data().LocalToday()));
    EXPECT_EQ(NumberUtility::ToBigInteger(saved["coinCount"].get<std::string>()), coins + prize.coins);
    engine->RunFor(1.0f);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::DailyRewardForm));
    // Opened again the same day it shows the day collected and offers nothing.
    Tap(*Garage()->CachedNode().Find("SafeArea/Showcase/DailyButton"));
    engine->RunFor(0.5f);
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->Claimable());
    EXPECT_TRUE(Window()->IsDayShownDone(1));
    EXPECT_FALSE(Window()->CollectButton().IsInteractable());
    Tap(Window()->CollectButton().GetNode());
    EXPECT_EQ(SavedFile()["dailyRewardClaimedDays"].get<int>(), 1);
}

TEST_F(DailyRewardTest, AnAdvertisementDoublesTheWholePrize) {
    auto save = Slots({6, 5, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 6;
    save["dailyRewardClaimedDays"] = 6;  // today is day 7: coins, diamonds and a car
    LaunchWaiting(save);
    engine->RunFor(3.0f);  // the stand-in advertisement loads
    ASSERT_TRUE(GarageAds::CanShowReward());
    DailyRewardForm* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Day(), 7);
    const DailyPrize plain = window->PrizeOf(7);
    ASSERT_GT(plain.carLevel, 0);
    // Cars of the prize's level, waiting in the queue or landed.
    auto owned = [&] {
        int n = 0;
        for (int level : Data().Data().extraCarLevels) n += level == plain.carLevel;
        for (int level : Data().CarLevelsOnSlot()) n += level == plain.carLevel;
        return n;
    };
    const int diamonds = Data().DiamondCount();
    const int before = owned();
    Tap(window->WatchAdButton().GetNode());
    engine->RunFor(2.0f);
    EXPECT_EQ(Data().DiamondCount(), diamonds + 2 * plain.diamonds);
    EXPECT_EQ(owned(), before + 2);
    EXPECT_EQ(SavedFile()["dailyRewardClaimedDays"].get<int>(), 7);
    // After day 7 the week starts again.
    EXPECT_EQ(DailyRewardRules::NextDay(Data().Data()), 1);
}

TEST_F(DailyRewardTest, TheDateDecidesAndAClockTurnedBackGrantsNothingTwice) {
    Launch(Slots({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    struct Case {
        const char* stored;
        bool claimable;
        const char* heldTo;  // what the stored date becomes when today is checked
    };
    for (const Case& c : {Case{"", true, ""},
                          {"2027/1/3", true, "2027/1/3"},
                          {"2026/12/31", true, "2026/12/31"},
                          {"2027/1/4", false, "2027/1/4"},
                          {"2027/1/5", false, "2027/1/4"},
                          {"2031/7/1", false, "2027/1/4"},
                          {"not a date", false, "2027/1/4"},
                          {"2027/13/1", false, "2027/1/4"}}) {
        PersistenceData record;
        record.dailyRewardLastClaimDate = c.stored;
        EXPECT_EQ(DailyRewardRules::CanClaim(record, kToday), c.claimable) << c.stored;
        DailyRewardRules::HoldClockToToday(record, kToday);
        EXPECT_EQ(record.dailyRewardLastClaimDate, c.heldTo) << c.stored;
        // A date held to today is free again tomorrow: the clock never locks the player out.
        EXPECT_TRUE(DailyRewardRules::CanClaim(record, year_month_day{sys_days(kToday) + days{1}}))
            << c.stored;
    }
    // Claimed in the future, then the clock goes back to today: nothing is paid twice.
    Data().EditData().dailyRewardLastClaimDate.clear();
    Data().SetLocalDate([] { return year_month_day{sys_days(kToday) + days{3}}; });
    ASSERT_TRUE(DailyRewardRules::Claim(Data(), 1).has_value());
    Data().SetLocalDate([] { return kToday; });
    EXPECT_FALSE(DailyRewardRules::Claim(Data(), 1).has_value());
    EXPECT_EQ(Data().Data().dailyRewardClaimedDays, 1);
    // A missed day keeps the calendar where it was.
    Data().SetLocalDate([] { return year_month_day{sys_days(kToday) + days{9}}; });
    ASSERT_TRUE(DailyRewardRules::Claim(Data(), 1).has_value());
    EXPECT_EQ(DailyRewardRules::NextDay(Data().Data()), 3);
}

TEST_F(DailyRewardTest, EveryDayIsWorthAFewMinutesOfIncomeAtEveryCarLevel) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(static_cast<int>(DailyRewardTable::valueList.size()), DailyRewardRules::kDays);
    // A garage of twelve cars: the best one and eleven one to three levels below it.
    for (int best = 1; best <= VehicleTable::MaximumVehicleLevel(); ++best) {
        BigInteger perInterval = 0;
        perInterval += Earning(best);
        for (int i = 0; i < 11; ++i) perInterval += Earning(std::max(1, best - 1 - i % 3));
        const BigInteger perMinute = NumberUtility::Multiply(
            perInterval, 60.0f / SettingUtility::GameSetting().idleCoinEarningIntervalTime);
        for (int d = 1; d <= DailyRewardRules::kDays; ++d) {
            const DailyPrize prize = DailyRewardRules::PrizeOfDay(d, perMinute, best);
            const DailyPrize doubled = DailyRewardRules::PrizeOfDay(d, perMinute, best, 2);
            EXPECT_EQ(doubled.coins, prize.coins * 2);
            EXPECT_EQ(doubled.diamonds, prize.diamonds * 2);
            EXPECT_EQ(doubled.giftBoxCarLevels.size(), prize.giftBoxCarLevels.size() * 2);
            // Coins and cars at their first price; diamonds not counted.
            BigInteger value = prize.coins;
            for (int level : prize.giftBoxCarLevels) {
                EXPECT_GE(level, 1);
                EXPECT_LE(level, best) << "day " << d << " gives a car above the best one";
                value += FirstPrice(level);
            }
            const float minutes = NumberUtility::Division(value, perMinute);
            EXPECT_GE(minutes, 2.0f) << "day " << d << " at car " << best;
            EXPECT_LE(minutes, 8.0f) << "day " << d << " at car " << best;
        }
    }
}

TEST_F(DailyRewardTest, ClosedUncollectedItOpensByItselfOnceADayAndItsBadgeWaits) {
    LaunchWaiting(Slots({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_NE(Window(), nullptr);
    Tap(Window()->CloseButton().GetNode());
    engine->RunFor(1.0f);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::DailyRewardForm));
    engine->Require<engine::FocusEvents>().Report(false);
    auto saved = SavedFile();
    bootstrap.reset();
    engine.reset();
    Launch(saved);
    // The offline earnings of the absence come first.
    if (auto* offline = UIUtility::GetForm<OfflineEarningsForm>(FormType::OfflineEarningsForm))
        Tap(offline->CloseButton().GetNode());
    engine->RunFor(1.0f);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::DailyRewardForm))
        << "a second start the same day";
    DailyRewardButton* button = nullptr;
    for (StaticUIElement* e : Garage()->AllStaticElements())
        if (auto* b = dynamic_cast<DailyRewardButton*>(e)) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsBadgeShown());
    // The next day it opens by itself again.
    Data().SetLocalDate([today = Data().LocalToday()] { return year_month_day{sys_days(today) + days{1}}; });
    engine->RunFor(1.0f);
    EXPECT_NE(Window(), nullptr);
}

TEST_F(DailyRewardTest, ANewDayWaitsForTheWindowThePlayerOpenedInsteadOfHidingUnderIt) {
    auto save = Slots({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["dailyRewardLastClaimDate"] = FormatDate(kToday);
    save["dailyRewardShownDate"] = FormatDate(kToday);
    Launch(save);
    Data().SetLocalDate([] { return kToday; });
    engine->RunFor(1.0f);
    ASSERT_EQ(Window(), nullptr) << "claimed today already";
    Tap(*Garage()->CachedNode().Find("SafeArea/Showcase/MissionButton"));
    engine->RunFor(0.5f);
    auto* missions = UIUtility::GetForm<MissionForm>(FormType::MissionForm);
    ASSERT_NE(missions, nullptr);
    // Midnight passes while the missions are open: the calendar would open beneath them, where
    // none of its buttons can be reached, and every tap would land on the missions' dim.
    Data().SetLocalDate([] { return year_month_day{sys_days(kToday) + days{1}}; });
    engine->RunFor(2.0f);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::DailyRewardForm));
    Tap(missions->CloseButton().GetNode());
    engine->RunFor(1.5f);
    ASSERT_NE(Window(), nullptr) << "the calendar comes once the garage is in view";
    Tap(Window()->CollectButton().GetNode());
    EXPECT_EQ(SavedFile()["dailyRewardClaimedDays"].get<int>(), 1);
}
