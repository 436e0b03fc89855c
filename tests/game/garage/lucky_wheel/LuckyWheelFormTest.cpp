#include "tests/game/garage/rewards/RewardsFixture.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/garage/lucky_wheel/LuckyWheelForm.h"

namespace game::testing {
namespace {

using Weights = std::array<int, 6>;

class LuckyWheelFormTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        std::vector<std::vector<std::string>> coins;
        // One row per car level with three coin amounts, each in proportion to the level. The best
        // car is set to level 6 below, so its small prize is 600.
        for (int level = 1; level <= 10; ++level)
            coins.push_back({std::to_string(level), std::to_string(100 * level), std::to_string(300 * level),
                             std::to_string(800 * level)});
        LuckyWheelCoinTable::Parse(TableBytes("LuckyWheelCoin", coins));
        SetWeights({35, 10, 25, 15, 10, 5}, {20, 15, 25, 15, 15, 10});
        data = Add();
        data->UpdateMaxUnlockCarLevel(6);
    }
    void TearDown() override {
        // The tables are static and outlive the fixture, so this test's rows have to be replaced
        // before the next test runs.
        LuckyWheelCoinTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
        LuckyWheelProbabilityTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
        RewardsFixture::TearDown();
    }
    // Rows are numbered from 1 while sectors count from 0: the weight of sector 1 stands in row 2.
    // Both columns are always written together.
    static void SetWeights(const Weights& medium, const Weights& better) {
        std::vector<std::vector<std::string>> rows;
        for (int k = 0; k < 6; ++k)
            rows.push_back({std::to_string(k + 1), std::to_string(medium[k]), std::to_string(better[k])});
        LuckyWheelProbabilityTable::Parse(TableBytes("LuckyWheelProbability", rows));
    }
    LuckyWheelForm& Open() {
        UIUtility::OpenForm(FormType::LuckyWheelForm);
        // The form may take some frames to open, so this polls for up to five of them. If it is
        // still not there, the last log line goes into the failure message.
        for (int i = 0; i < 5 && !UIUtility::IsFormOpened(FormType::LuckyWheelForm); ++i) Frame();
        auto* form = UIUtility::GetForm<LuckyWheelForm>(FormType::LuckyWheelForm);
        EXPECT_NE(form, nullptr) << (log.empty() ? "" : log.back());
        Seconds(0.5f);  // the window has scaled in
        return *form;
    }
    // Frames until the spin is over (at most 15 s).
    void FinishSpin(LuckyWheelForm& form) {
        // At 60 frames a second this is 900 frames. The largest pointer angle has to be collected
        // on the way, because the pointer is upright again once the spin is over.
        for (int i = 0; i < 60 * 15 && !form.IsDrawItemAnimationComplete(); ++i) {
            Frame();
            maxPointerAngle = std::max(maxPointerAngle, form.PointerAngle());
        }
        EXPECT_TRUE(form.IsDrawItemAnimationComplete());
    }
    float maxPointerAngle = 0;
    // The sector under the pointer for a wheel angle.
    static int SectorAt(float angle) {
        // fmod keeps the sign of its first argument, so 360 is added and the remainder taken
        // again: -60 becomes 300. Sectors are centred on multiples of 60 degrees and run against
        // the wheel's angle, so 300 gives (360 - 300) / 60 = 1, and 0 gives 6, which the last
        // remainder turns into 0.
        const float a = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
        return static_cast<int>(std::lround((360 - a) / 60)) % 6;
    }
    GameDataSystem* data = nullptr;
};

TEST_F(LuckyWheelFormTest, TheFirstSpinIsFreeWinsTheGiftBoxesAndIsSavedBeforeTheWheelTurns) {
    auto& form = Open();
    ASSERT_TRUE(form.FreeButton().GetNode().ActiveInHierarchy());
    EXPECT_FALSE(form.DiamondButton().GetNode().ActiveInHierarchy());
    Tap(form.FreeButton().GetNode());
    EXPECT_FALSE(form.IsDrawItemAnimationComplete());
    // Sector 1 has a weight of only 10 or 15 in 100 here, so a first spin left to the draw would
    // usually fail this check.
    EXPECT_EQ(form.LastRewardIndex(), 1);
    const int level = gameSetting->GetAirDropRewardCarLevel(6);
    // Killed now, the next launch has the cars queued and the spin counted.
    const PersistenceData saved = LoadAfterKill();
    EXPECT_EQ(saved.extraCarLevels, std::vector<int>(static_cast<size_t>(form.giftBoxAmount), level));
    EXPECT_EQ(saved.luckyWheelPlayedCount, 1);

    // Pressed in the middle of the spin. The prize is already saved, yet the window must stay
    // until the wheel has stopped.
    Tap(form.CloseButton().GetNode());
    Frame();
    EXPECT_TRUE(UIUtility::IsFormOpened(FormType::LuckyWheelForm)) << "close is ignored during a spin";
    FinishSpin(form);
    EXPECT_EQ(SectorAt(form.CurrentWheelAngle()), 1) << form.CurrentWheelAngle();
    // The pegs dragged the pointer, never past its limit, and it stands upright again.
    EXPECT_GT(maxPointerAngle, 5);
    EXPECT_LE(maxPointerAngle, form.floatingIndicatorMaxFollowAngle);
    EXPECT_NEAR(form.PointerAngle(), 0, 0.01f);
    EXPECT_FALSE(form.IsPointerSticking());
    EXPECT_EQ(data->Data().extraCarLevels.size(), static_cast<size_t>(form.giftBoxAmount)) << "paid once";
    // Without diamonds the next spin is offered for an ad.
    EXPECT_FALSE(form.FreeButton().GetNode().ActiveInHierarchy());
    EXPECT_TRUE(form.WatchAdButton().GetNode().ActiveInHierarchy());
    Tap(form.CloseButton().GetNode());
    Frame();
    EXPECT_FALSE(UIUtility::IsFormOpened(FormType::LuckyWheelForm));
}

// The first spin is the player's introduction to the wheel: it lands on the gift boxes every time,
// whatever the random generator would draw.
TEST_F(LuckyWheelFormTest, TheFirstSpinLandsOnItsFixedSectorWhateverTheSeed) {
    for (const uint64_t seed : {1u, 2u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        data->SetLuckyWheelPlayedCount(0);
        engine.GetRandom().SetSeed(seed);
        auto& form = Open();
        Tap(form.FreeButton().GetNode());
        EXPECT_EQ(form.LastRewardIndex(), 1);
        FinishSpin(form);
        EXPECT_EQ(SectorAt(form.CurrentWheelAngle()), 1) << form.CurrentWheelAngle();
        Tap(form.CloseButton().GetNode());
        Frame();
        ASSERT_FALSE(UIUtility::IsFormOpened(FormType::LuckyWheelForm));
    }
}

TEST_F(LuckyWheelFormTest, ADiamondSpinSavesCostAndPrizeTogetherAndAFailedRevealStillFreesTheWindow) {
    // A count above zero means the free first spin is used up, so with enough diamonds the diamond
    // button is the one offered.
    data->SetLuckyWheelPlayedCount(3);
    data->IncreaseDiamond(12);
    SetWeights({1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});  // always the small coins
    auto& form = Open();
    ASSERT_TRUE(form.DiamondButton().GetNode().ActiveInHierarchy());
    const BigInteger coinsBefore = data->CoinCount();
    Tap(form.DiamondButton().GetNode());
    ASSERT_EQ(form.LastRewardIndex(), 0);
    // Loaded straight after the tap: a save with the cost but not the prize, or the reverse, would
    // fail one of the two checks below.
    const PersistenceData saved = LoadAfterKill();
    EXPECT_EQ(saved.diamondCount, 12 - gameSetting->luckyWheelDiamondCost);
    EXPECT_EQ(NumberUtility::ToBigInteger(saved.coinCount), coinsBefore + BigInteger(600));
    // No garage behind the wheel: the coin reveal throws mid-spin. The spin state must clear.
    FinishSpin(form);
    Tap(form.CloseButton().GetNode());
    Frame();
    EXPECT_FALSE(UIUtility::IsFormOpened(FormType::LuckyWheelForm));
    EXPECT_EQ(data->CoinCount(), coinsBefore + BigInteger(600)) << "paid once";
}

// The window is pooled: every opening after the first reuses the same tree. Closed from outside
// at any point of a spin, it must open again whole and spin again.
TEST_F(LuckyWheelFormTest, APooledWindowSurvivesBeingClosedAtAnyPointOfASpin) {
    data->SetLuckyWheelPlayedCount(3);
    // Nine spins are paid for, eight cut short or finished in the loop and one after it, and the
    // diamond button has to be offered before each.
    data->IncreaseDiamond(1000);
    SetWeights({0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0});  // gift boxes: no garage needed behind
    // seconds is the time from the tap to the close, and iconsFlying tells whether the burst layer
    // should hold icons at that time.
    struct Moment {
        const char* name;
        float seconds;
        bool iconsFlying;
    };
    // The times walk through the stages of one spin. The last entry repeats an earlier one after a
    // spin that ran to its end, so the burst is also cut short in a window whose previous spin
    // finished normally.
    const Moment moments[] = {{"turning", 0.5f, false}, {"slowing", 6.5f, false},
                              {"fading", 7.2f, false},  {"revealing", 7.9f, false},
                              {"bursting", 8.5f, true}, {"landing", 9.0f, true},
                              {"done", 15.0f, false},   {"bursting again", 8.5f, true}};
    LuckyWheelForm* first = nullptr;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        auto& form = Open();
        if (!first) first = &form;
        EXPECT_EQ(&form, first) << "the closed window is reused";
        // Nothing of the spin the last close cut short goes on in the new opening.
        Seconds(1);
        // A turn still running from the last opening would have moved the wheel during the second
        // just waited.
        EXPECT_EQ(form.CurrentWheelAngle(), 0);
        EXPECT_NEAR(form.PointerAngle(), 0, 0.01f);
        EXPECT_EQ(form.CachedNode().Find("SafeArea/Window/Wheel")->Get<engine::CanvasGroup>()->Alpha(), 1);
        EXPECT_FALSE(form.CachedNode().Find("SafeArea/Window/Reward")->ActiveSelf());
        engine::Node* burst = form.CachedNode().Find("SafeArea/BurstLayer");
        ASSERT_NE(burst, nullptr);
        ASSERT_TRUE(form.DiamondButton().GetNode().ActiveInHierarchy());
        Tap(form.DiamondButton().GetNode());
        ASSERT_FALSE(form.IsDrawItemAnimationComplete());
        Seconds(m.seconds);
        EXPECT_EQ(burst->ChildCount() > 0, m.iconsFlying);
        // Closes past the close button, which is ignored while the wheel turns.
        UIUtility::CloseForm(FormType::LuckyWheelForm);
        Frame();
        ASSERT_FALSE(UIUtility::IsFormOpened(FormType::LuckyWheelForm));
        EXPECT_TRUE(form.IsDrawItemAnimationComplete()) << "a close stops the spin";
        // Clearing the icons must leave the layer itself in the tree, or the next opening of the
        // pooled window would have nowhere to put them.
        EXPECT_EQ(form.CachedNode().Find("SafeArea/BurstLayer"), burst);
        EXPECT_EQ(burst->ChildCount(), 0) << "no icons left behind";
    }
    // And a last spin plays through to the end.
    auto& form = Open();
    Tap(form.DiamondButton().GetNode());
    FinishSpin(form);
    EXPECT_EQ(SectorAt(form.CurrentWheelAngle()), 1) << form.CurrentWheelAngle();
    // A part of the window lost in one of the early closes would be reported in the log when a
    // later spin looked for it.
    for (const auto& line : log) EXPECT_EQ(line.find("missing node"), std::string::npos) << line;
    Tap(form.CloseButton().GetNode());
    Frame();
    EXPECT_FALSE(UIUtility::IsFormOpened(FormType::LuckyWheelForm));
}

// Advertisement spins are counted per local day in the save; a new day gives them all back,
// whatever was spun the day before, and the button says how many are left.
TEST_F(LuckyWheelFormTest, AdvertisementSpinsAreLimitedPerDayAndComeBackTheNextDay) {
    AddAds();
    Seconds(3);  // the stand-in advertisement loads
    std::chrono::year_month_day today{std::chrono::year{2027}, std::chrono::January, std::chrono::day{4}};
    data->SetLocalDate([&today] { return today; });
    data->SetLuckyWheelPlayedCount(3);
    SetWeights({0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0});  // gift boxes: no garage needed behind
    const int daily = gameSetting->luckyWheelDailyWatchAdCount;
    ASSERT_GT(daily, 0);
    auto& form = Open();
    const auto& count = *form.CachedNode().Find("SafeArea/Window/Buttons/WatchAd/Count")->Get<engine::Text>();
    engine::Node& tomorrow = *form.CachedNode().Find("SafeArea/Window/Buttons/Tomorrow");
    for (int spin = 0; spin < daily; ++spin) {
        ASSERT_TRUE(form.WatchAdButton().GetNode().ActiveInHierarchy()) << "spin " << spin;
        EXPECT_EQ(count.GetText(), std::to_string(daily - spin) + " LEFT TODAY");
        Seconds(1.5f);  // the button's readiness check
        Tap(form.WatchAdButton().GetNode());
        Seconds(2);  // the advertisement plays
        ASSERT_FALSE(form.IsDrawItemAnimationComplete()) << "spin " << spin;
        FinishSpin(form);
    }
    EXPECT_EQ(data->LuckyWheelTodayWatchAdRemainedCount(), 0);
    EXPECT_FALSE(form.WatchAdButton().GetNode().ActiveInHierarchy());
    EXPECT_TRUE(tomorrow.ActiveInHierarchy());
    // Kept in the save: a restart the same day brings none back.
    EXPECT_EQ(LoadAfterKill().luckyWheelTodayWatchAdRemainedCount, 0);
    UIUtility::CloseForm(FormType::LuckyWheelForm);
    Frame();
    data = Relaunch();
    data->SetLocalDate([&today] { return today; });
    Open();
    EXPECT_EQ(data->LuckyWheelTodayWatchAdRemainedCount(), 0);
    UIUtility::CloseForm(FormType::LuckyWheelForm);
    Frame();
    // After midnight the day's spins are back.
    today = std::chrono::year_month_day{std::chrono::year{2027}, std::chrono::January, std::chrono::day{5}};
    auto& next = Open();
    EXPECT_EQ(data->LuckyWheelTodayWatchAdRemainedCount(), daily);
    EXPECT_TRUE(next.WatchAdButton().GetNode().ActiveInHierarchy());
    EXPECT_FALSE(tomorrow.ActiveInHierarchy());
}

struct OddsCase {
    const char* name;
    bool better;
    Weights weights;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const OddsCase& c, std::ostream* os) { *os << c.name; }

class LuckyWheelOddsTest : public LuckyWheelFormTest, public ::testing::WithParamInterface<OddsCase> {};

TEST_P(LuckyWheelOddsTest, DrawsFollowTheWeightsOverManySeededDraws) {
    const OddsCase& c = GetParam();
    // The column not under test gets equal weights. A draw from the wrong column would then give
    // each sector about 0.167, far from the 0.35 expected of the first medium sector, for
    // instance.
    SetWeights(c.better ? Weights{1, 1, 1, 1, 1, 1} : c.weights,
               c.better ? c.weights : Weights{1, 1, 1, 1, 1, 1});
    data->SetLuckyWheelPlayedCount(5);
    auto& form = Open();
    // Seeded after the window is open, so random numbers used while opening cannot shift the
    // sequence and each run counts the same draws.
    engine.GetRandom().SetSeed(7);
    constexpr int kDraws = 60000;
    std::array<int, 6> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(form.CalculateRewardItemIndex(c.better))];
    int sum = 0;
    for (int w : c.weights) sum += w;
    for (int k = 0; k < 6; ++k) {
        // If all weights are zero there is nothing to divide by, and sector 0 is expected to win
        // every draw.
        const double expected = sum ? double(c.weights[k]) / sum : (k == 0 ? 1.0 : 0.0);
        const double share = double(counts[k]) / kDraws;
        // Five standard deviations of a share over this many draws.
        const double tolerance = 5 * std::sqrt(std::max(expected * (1 - expected), 1e-9) / kDraws) + 1e-9;
        EXPECT_NEAR(share, expected, tolerance) << "sector " << k;
        // The sum is tested too, because with all weights zero sector 0 wins in spite of its own
        // zero.
        if (c.weights[k] == 0 && sum) {
            EXPECT_EQ(counts[k], 0) << "a zero weight never wins";
        }
    }
}

// ZeroWeights leaves sectors 1 and 3 with shares of 3/4 and 1/4, which checks that the draw steps
// over empty sectors before, between and after them.
INSTANTIATE_TEST_SUITE_P(Tables, LuckyWheelOddsTest,
                         ::testing::Values(OddsCase{"Medium", false, {35, 10, 25, 15, 10, 5}},
                                           OddsCase{"Better", true, {20, 15, 25, 15, 15, 10}},
                                           OddsCase{"ZeroWeights", false, {0, 3, 0, 1, 0, 0}},
                                           OddsCase{"AllZero", false, {0, 0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
