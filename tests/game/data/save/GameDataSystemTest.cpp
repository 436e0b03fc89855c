/*
 * Pins down the rules of the save data system: the starting state, merge slots, currencies,
 * experience, gift boxes, settings, reward cars, dates and play time. Tests add the system through
 * the fixture, call it directly, and then compare its getters and the recorded event lines. Coin,
 * diamond, experience, unlock and settings events wait for Frame, so a test must run one before it
 * reads them, while an opened gift box is reported inside the call. Tests that need other table
 * sizes call LoadTables again, since level needs and caps come from those tables.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/data/save/GameDataFixture.h"
#include "game/runtime/systems/GameLogicException.h"

using namespace game;
using game::testing::GameDataFixture;
using game::testing::LoadTables;

namespace {

// Returns an empty string when nothing is thrown, so a missing error fails the comparison with the
// expected message. Exceptions not derived from std::exception pass through and fail the test.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

using GameDataSystemTest = GameDataFixture;

TEST_F(GameDataSystemTest, FirstLaunchStartsANewPlayer) {
    GameDataSystem* data = Add();
    ASSERT_EQ(GameDataSystem::Get(), data);
    // The grid has twelve slots, with one level 1 car in the first; only four slots are usable at
    // player level 1.
    EXPECT_EQ(data->GetCarLevels(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(data->TotalMergeSlotCount(), 4);
    EXPECT_EQ(data->RaceLevel(), 1);
    EXPECT_EQ(data->PlayerLevel(), 1);
    EXPECT_EQ(data->CurrentSelectedCarLeve(), 1);
    EXPECT_EQ(data->MaxUnlockCarLevel(), 1);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_EQ(data->CoinCount(), 0);
    EXPECT_EQ(data->PlayerName(), "Player");
    EXPECT_EQ(data->GraphicQuality(), GraphicQuality::High);
    // Equality with kNow shows that the stamp was taken from the injected clock while the system
    // was being added.
    EXPECT_EQ(data->LastFreeDiamondRewardGainUtcTime(), kNow);
    EXPECT_TRUE(data->SoundEnable());
    EXPECT_TRUE(data->LoadRepairs().empty());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // nothing written before the first save
}

TEST_F(GameDataSystemTest, UsableSlotsFollowThePlayerLevel) {
    GameDataSystem* data = Add();
    // The ten levels loaded by SetUp would stop the player at level 9, and the loop below would
    // never reach 10 or 20.
    LoadTables(30);
    // The expected counts fit 3 + level, capped at the twelve slots of the grid: level 5 gives 8,
    // level 9 gives 12, and level 20 still gives 12. Each gain in the loop is exactly what the
    // current level needs, so it raises the player by one level.
    for (auto [level, slots] : {std::pair{1, 4}, {5, 8}, {9, 12}, {10, 12}, {20, 12}}) {
        while (data->PlayerLevel() < level) data->EarningExp(100 * data->PlayerLevel());
        EXPECT_EQ(data->TotalMergeSlotCount(), slots) << level;
    }
}

TEST_F(GameDataSystemTest, EmptySlotSearchStaysInsideTheUsableSlots) {
    GameDataSystem* data = Add();
    // The odd start value shows that the search writes its result in both cases: slot 1 first,
    // because the starting car holds slot 0, and -1 when no usable slot is free.
    int slot = 99;
    EXPECT_TRUE(data->TryFindEmptyCarSlot(slot));
    EXPECT_EQ(slot, 1);
    for (int i = 0; i < 4; ++i) data->SetSlotCarLevel(i, 2);
    EXPECT_FALSE(data->TryFindEmptyCarSlot(slot));  // slots 4..11 are empty but not usable yet
    EXPECT_EQ(slot, -1);
}

TEST_F(GameDataSystemTest, SlotQueries) {
    GameDataSystem* data = Add();
    data->SetSlotCarLevel(2, 5);
    data->RecordGiftBoxOnSlot(2);
    int level = -1;
    bool boxed = false;
    EXPECT_TRUE(data->TryGetCarLevelOnSlot(2, level, boxed));
    EXPECT_EQ(level, 5);
    EXPECT_TRUE(boxed);
    EXPECT_TRUE(data->TryGetCarLevelOnSlot(0, level, boxed));
    EXPECT_FALSE(boxed);
    // An empty slot returns false and also resets the level to 0, so the 5 or 1 read earlier
    // cannot linger in the caller's variable.
    EXPECT_FALSE(data->TryGetCarLevelOnSlot(3, level, boxed));
    EXPECT_EQ(level, 0);
    // The caller's list is replaced, not appended to: its two old entries vanish and twelve
    // remain.
    std::vector<int> levels{7, 7};
    data->GetCarLevels(levels);
    EXPECT_EQ(levels.size(), 12u);
    EXPECT_EQ(levels[2], 5);
}

TEST_F(GameDataSystemTest, SlotIndicesOutsideTheGridThrow) {
    GameDataSystem* data = Add();
    // Valid indices run from 0 to 11, so -1 and 12 are the nearest values outside on either side.
    for (int index : {-1, 12, 40}) {
        const std::string message = "设置车位信息出错，slot index: " + std::to_string(index);
        EXPECT_EQ(ErrorOf([&] { data->SetSlotCarLevel(index, 1); }), message);
        EXPECT_EQ(ErrorOf([&] { data->RecordGiftBoxOnSlot(index); }), message);
        EXPECT_EQ(ErrorOf([&] { data->RemoveGiftBoxOnSlot(index); }), message);
        int level;
        bool boxed;
        EXPECT_EQ(ErrorOf([&] { data->TryGetCarLevelOnSlot(index, level, boxed); }),
                  "slotIndex " + std::to_string(index) + " 越界");
    }
    // ErrorOf compares only the text, so the exception type needs its own check.
    EXPECT_THROW(data->SetSlotCarLevel(12, 1), GameLogicException);
}

TEST_F(GameDataSystemTest, TwoCoinChangesInOneFrameArriveInOrder) {
    GameDataSystem* data = Add();
    data->IncreaseCoin(10);
    data->IncreaseCoin(-4);
    data->IncreaseCoin(0);        // no change, no event
    EXPECT_TRUE(events.empty());  // queued until the dispatch
    Frame();
    // Each event carries the balance at the time of its call. Reading the balance at dispatch
    // would give 6 twice.
    EXPECT_EQ(events, (std::vector<std::string>{"coins 10", "coins 6"}));
    // Only gains count towards the history, so spending 4 leaves it at 10.
    EXPECT_EQ(data->TotalCoinCountInHistory(), 10);
}

TEST_F(GameDataSystemTest, CoinsMayGoNegativeWithoutTouchingTheHistory) {
    GameDataSystem* data = Add();
    data->IncreaseCoin(3);
    data->IncreaseCoin(-5);
    EXPECT_EQ(data->CoinCount(), -2);
    EXPECT_EQ(data->TotalCoinCountInHistory(), 3);
}

TEST_F(GameDataSystemTest, DiamondsNeverDropBelowZeroAndEveryCallFires) {
    GameDataSystem* data = Add();
    data->IncreaseDiamond(5);
    data->IncreaseDiamond(-8);
    data->IncreaseDiamond(0);
    data->IncreaseDiamond(std::numeric_limits<int>::max());
    data->IncreaseDiamond(10);
    Frame();
    const std::string top = std::to_string(SaveLimits::kMaxCount);  // far from overflowing
    // Five calls give five events: 5 - 8 stops at 0, adding 0 still fires, and the largest int is
    // cut to the limit, where a further 10 changes nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"diamonds 5", "diamonds 0", "diamonds 0", "diamonds " + top,
                                                "diamonds " + top}));
}

TEST_F(GameDataSystemTest, ExperienceWorthSeveralLevelsFiresOneLevelUpEach) {
    GameDataSystem* data = Add();
    data->EarningExp(100 + 200 + 300 + 50);  // levels 1, 2 and 3 need 100, 200, 300
    Frame();
    // Each level-up takes its need from what is left: 650 - 100 is 550, less 200 is 350, less 300
    // is 50. A gain that raises the level sends no separate experience event.
    EXPECT_EQ(events, (std::vector<std::string>{"level 2 exp 550", "level 3 exp 350", "level 4 exp 50"}));
    EXPECT_EQ(data->PlayerLevel(), 4);
    EXPECT_EQ(data->Exp(), 50);
    events.clear();
    data->EarningExp(10);
    data->EarningExp(0);
    Frame();
    // The gain of 10 stays within the level and reports the new total of 60; the gain of 0 is
    // silent.
    EXPECT_EQ(events, std::vector<std::string>{"exp 60"});
}

TEST_F(GameDataSystemTest, TheLastLevelsCapTheExperience) {
    LoadTables(5);
    GameDataSystem* data = Add();
    // 600 is exactly what levels 1 to 3 need together, so the player arrives at level 4 with no
    // experience left over.
    data->EarningExp(100 + 200 + 300);
    Frame();
    events.clear();
    ASSERT_EQ(data->PlayerLevel(), 4);
    data->EarningExp(100000);
    Frame();
    EXPECT_EQ(data->PlayerLevel(), 4);
    // With five rows the player stops at level 4, one below the last. Experience is held at that
    // level's need of 400, and the surplus is lost.
    EXPECT_EQ(data->Exp(), 400);
    EXPECT_EQ(events, std::vector<std::string>{"exp 400"});
}

TEST_F(GameDataSystemTest, LevelUpsThenTheCapInOneGain) {
    LoadTables(4);
    GameDataSystem* data = Add();
    data->EarningExp(5000);
    Frame();
    // Four rows stop the player at level 3: 5000 - 100 is 4900, less 200 is 4700, which is then
    // cut to level 3's need of 300. The cut is reported as an experience event after the two
    // level-ups.
    EXPECT_EQ(events, (std::vector<std::string>{"level 2 exp 4900", "level 3 exp 4700", "exp 300"}));
    EXPECT_EQ(data->PlayerLevel(), 3);
}

TEST_F(GameDataSystemTest, NegativeExperienceIsRefused) {
    GameDataSystem* data = Add();
    EXPECT_EQ(ErrorOf([&] { data->EarningExp(-7); }), "不支持减少经验值 -7");
    // The refusal happens before anything is changed.
    EXPECT_EQ(data->Exp(), 0);
}

TEST_F(GameDataSystemTest, GiftBoxesAreListedPerRecordAndOpenedAtOnce) {
    GameDataSystem* data = Add();
    data->RecordGiftBoxOnSlot(0);
    data->RecordGiftBoxOnSlot(0);
    data->RemoveGiftBoxOnSlot(3);  // not listed: nothing happens
    EXPECT_TRUE(events.empty());
    data->RemoveGiftBoxOnSlot(0);
    EXPECT_EQ(events, std::vector<std::string>{"box opened 0"});  // delivered inside the call
    // Recording the same slot twice keeps two entries, and one removal takes out just one, so the
    // slot still counts as boxed.
    EXPECT_EQ(data->Data().giftBoxOnSlotIndexList, std::vector<int>{0});
}

TEST_F(GameDataSystemTest, MaxUnlockedLevelOnlyRisesAndFiresWhenEqual) {
    GameDataSystem* data = Add();
    data->UpdateMaxUnlockCarLevel(3);
    data->UpdateMaxUnlockCarLevel(3);
    data->UpdateMaxUnlockCarLevel(2);
    Frame();
    EXPECT_EQ(data->MaxUnlockCarLevel(), 3);
    // Reaching 3 a second time fires again, so listeners must cope with a repeat; the lower 2
    // neither changes the maximum nor fires.
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked 3", "unlocked 3"}));
}

TEST_F(GameDataSystemTest, SwitchesFireAsTheirRulesSay) {
    GameDataSystem* data = Add();
    data->SetSoundEnable(true);
    data->SetVibrationEnable(false);
    data->SetGraphicQuality(GraphicQuality::High);  // unchanged: silent
    data->SetGraphicQuality(GraphicQuality::Low);
    Frame();
    // Sound is already on at the start and still fires, so that setter reports every call. Graphic
    // quality reports only a real change; Low is printed as 1.
    EXPECT_EQ(events, (std::vector<std::string>{"sound on", "vibration off", "quality 1"}));
}

TEST_F(GameDataSystemTest, RewardCarsQueueFirstInFirstOut) {
    GameDataSystem* data = Add();
    int level = -1;
    EXPECT_FALSE(data->TryGetOutNotSpawnedAirDropRewardCarLevel(level));
    // An empty queue returns false and sets the level to 0, replacing the -1.
    EXPECT_EQ(level, 0);
    data->AddExtraCarToData(3);
    data->AddExtraCarToData(std::vector<int>{4, 5});
    // Single cars and lists go into the same queue, so the order holds across both overloads.
    for (int expected : {3, 4, 5}) {
        EXPECT_TRUE(data->TryGetOutNotSpawnedAirDropRewardCarLevel(level));
        EXPECT_EQ(level, expected);
    }
    EXPECT_FALSE(data->TryGetOutNotSpawnedAirDropRewardCarLevel(level));
}

TEST_F(GameDataSystemTest, PurchaseCountsPerLevel) {
    GameDataSystem* data = Add();
    data->RecordCarLevelPurchaseOnce(2);
    data->RecordCarLevelPurchaseOnce(2);
    data->RecordCarLevelPurchaseOnce(5);
    EXPECT_EQ(data->GetCarLevelPurchaseCount(2), 2);
    EXPECT_EQ(data->GetCarLevelPurchaseCount(5), 1);
    // A level that was never bought counts as 0 and needs no entry.
    EXPECT_EQ(data->GetCarLevelPurchaseCount(3), 0);
}

TEST_F(GameDataSystemTest, LuckyWheelDateIsReadExactly) {
    GameDataSystem* data = Add();
    data->SetLocalDate([] {
        return std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::March, std::chrono::day{5}};
    });
    data->RecordLuckyWheelLastDrawDateTimeToNow();
    // Month and day are stored without leading zeros.
    EXPECT_EQ(data->Data().luckyWheelLastDrawDateTime, "2024/3/5");
    EXPECT_EQ(
        data->LuckyWheelLastDrawDateTime(),
        (std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::March, std::chrono::day{5}}));

    const std::chrono::year_month_day min{std::chrono::year{1}, std::chrono::January, std::chrono::day{1}};
    // Text with the wrong separator, a missing or extra part, or a day that does not exist, such
    // as 30 February, falls back to the first day of year 1 instead of failing the load.
    for (const char* text :
         {"", "2024-3-5", "2024/13/1", "2024/2/30", "2024/3", "2024/3/5/1", "x/1/1", "2024//5"}) {
        // The running system must be gone before the file is planted, since it saves as it ends
        // and would overwrite the text.
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        game::testing::WriteBytes(SavePath(),
                                  std::string(R"({"luckyWheelLastDrawDateTime": ")") + text + "\"}");
        // The developer flag lets the system load this plain JSON, which is not scrambled.
        EXPECT_EQ(Add(true)->LuckyWheelLastDrawDateTime(), min) << text;
    }
}

TEST_F(GameDataSystemTest, PlayTimeCountsWholeSecondsOfClampedFrameTime) {
    GameDataSystem* data = Add();
    Frame();  // the system becomes active at the end of this pass
    for (int i = 0; i < 10; ++i) Frame(0.25f);
    // Ten frames of 0.25 make 2.5 seconds, of which two whole ones count. The first frame adds
    // nothing, as the system was not yet active.
    EXPECT_EQ(data->TotalGameTime(), 2u);
}
