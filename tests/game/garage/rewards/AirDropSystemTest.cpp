/*
 * Follows an air drop from its countdown to cars standing on merge slots. Player prepares the save
 * and has to run before Start, which adds the advertisements and the air-drop system. Tests then
 * wait for the parachute and tap it, steer it, cover it with a window or let it fall. Rewarded
 * cars first enter the saved extraCarLevels queue and leave it one by one as slots are free. The
 * system's countdown shows which wait follows each outcome.
 */
#include "tests/game/garage/rewards/RewardsFixture.h"

#include "engine/ui/UIScreen.h"
#include "game/garage/rewards/AirDropGiftBoxForm.h"
#include "game/garage/rewards/AirDropSystem.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace game::testing {
namespace {

class AirDropSystemTest : public RewardsFixture {
protected:
    // A save at player level `level` with all usable slots filled but `freeSlots`, and the
    // best car at `best`.
    GameDataSystem* Player(int level, int freeSlots, int best = 8) {
        // Levels are earned one at a time, each step paying 100 times the current level: 100 and
        // then 200 to reach level 3.
        auto* data = Add();
        while (data->PlayerLevel() < level) data->EarningExp(BigInteger(100 * data->PlayerLevel()));
        data->UpdateMaxUnlockCarLevel(best);
        // Slots are filled from index 0, so the free ones are the last. With one free slot it is
        // index TotalMergeSlotCount() - 1, which the landing tests count on.
        for (int i = 0; i < data->TotalMergeSlotCount() - freeSlots; ++i) data->SetSlotCarLevel(i, 1);
        return data;
    }
    AirDropSystem* Start() {
        ads = AddAds();
        auto* system = SystemEntry::AddSystem(std::make_unique<AirDropSystem>());
        Frame();
        return system;
    }
    // Dereferences the form without a check, so it must exist by then. WaitForParachute asks
    // IsFormOpened first for that reason.
    AirDropGiftBoxForm& Form() {
        return *UIUtility::GetForm<AirDropGiftBoxForm>(FormType::AirDropGiftBoxForm);
    }
    // Waits for the parachute (at most `seconds`).
    bool WaitForParachute(float seconds) {
        // Looks every 0.25 s of game time and returns at once if the parachute is already showing.
        // When it returns true, the parachute may have been falling for up to one such step.
        for (float t = 0; t < seconds; t += 0.25f) {
            if (UIUtility::IsFormOpened(FormType::AirDropGiftBoxForm) && Form().IsParachuteShowing())
                return true;
            RunFor(0.25f, 1.0f / 60);
        }
        return false;
    }
    AdvertisementSystem* ads = nullptr;
};

TEST_F(AirDropSystemTest, NoParachuteBelowTheLevelThenOneAfterTheWait) {
    auto* data = Player(2, 3);
    Start();
    // Sixty seconds is twice the 30 s countdown, so a parachute that was merely late would have
    // shown up.
    EXPECT_FALSE(WaitForParachute(60)) << "player level 2 is below the air-drop level";
    // Level 2 needs 200 experience, so this gives exactly level 3. It also opens the level-up
    // window that matters further down.
    data->EarningExp(BigInteger(200));
    ASSERT_EQ(data->PlayerLevel(), 3);
    // The countdown starts only now: 30 s, with an ad ready.
    RunFor(29, 1.0f / 60);
    EXPECT_FALSE(Form().IsParachuteShowing());
    RunFor(2, 1.0f / 60);
    // The level-up window covers the garage: the parachute waits until it is closed.
    ASSERT_TRUE(AirDropGiftBoxForm::AWindowCoversTheGarage());
    EXPECT_FALSE(WaitForParachute(10));
    UIUtility::CloseForm(FormType::LevelUpForm);
    // One second is far less than a new countdown, so this passes only if the wait ran out behind
    // the window and was not restarted by closing it.
    EXPECT_TRUE(WaitForParachute(1));
}

TEST_F(AirDropSystemTest, AParachuteWaitsBehindAWindowAndItsPressesDoNotSteerIt) {
    auto* data = Player(3, 3);
    Start();
    ASSERT_TRUE(WaitForParachute(40));
    auto& box = Form().AirDropBox();
    Seconds(1);
    const float target = Form().TargetPosX();
    // 300 is what level 3 needs for the next level.
    data->EarningExp(BigInteger(300));  // the level-up window opens
    Seconds(0.5f);
    ASSERT_TRUE(AirDropGiftBoxForm::AWindowCoversTheGarage());
    // Taken only after the window is up, because the parachute keeps falling until then.
    const glm::vec2 held = box.AnchoredPosition();
    // Presses on the window, far to each side of the parachute.
    for (float x : {5.0f, engine::UIScreen::Width() - 5}) {
        pointer->PointerDown(0, {x, engine::UIScreen::Height() * 0.5f});
        Seconds(0.3f);
        pointer->PointerUp(0, {x, engine::UIScreen::Height() * 0.5f});
        Seconds(0.3f);
    }
    EXPECT_TRUE(Form().IsParachuteShowing());
    EXPECT_EQ(box.AnchoredPosition(), held) << "it waits where it was";
    EXPECT_FLOAT_EQ(Form().TargetPosX(), target) << "the window's presses are the window's";
    UIUtility::CloseForm(FormType::LevelUpForm);
    Seconds(1);
    // A full second of falling covers about DropSpeed, so asking for half leaves room for a late
    // start.
    EXPECT_LT(box.AnchoredPosition().y, held.y - Form().DropSpeed() * 0.5f)
        << "it goes on once the window is closed";
}

TEST_F(AirDropSystemTest, AnUnclickedParachuteFallsThroughAndComesBackLater) {
    Player(3, 3);
    Start();
    ASSERT_TRUE(WaitForParachute(40));
    const float startY = Form().AirDropBox().AnchoredPosition().y;
    Seconds(1);
    EXPECT_NEAR(startY - Form().AirDropBox().AnchoredPosition().y, Form().DropSpeed(), 3);
    for (int i = 0; i < 60 * 20 && Form().IsParachuteShowing(); ++i) Frame();
    EXPECT_FALSE(Form().IsParachuteShowing());
    EXPECT_LE(Form().AirDropBox().AnchoredPosition().y, Form().LaneBottomY());
    // The loop above stops on the first frame without a parachute, so the new countdown can be
    // compared with its full starting value.
    EXPECT_FLOAT_EQ(SystemEntry::Get<AirDropSystem>(SystemID::AirDropSystem)->NextAirDropCountDown(),
                    gameSetting->airDropSpawnWhenNotClicked);
}

TEST_F(AirDropSystemTest, ATappedParachuteWithAnAdLandsItsCarsAsSlotsFree) {
    auto* data = Player(3, 1, 9);
    Start();
    ASSERT_TRUE(WaitForParachute(40));
    // Drops the events of the setup, so the last one recorded later belongs to the landing car.
    events.clear();
    Tap(Form().AirDropBox().GetNode());
    EXPECT_FALSE(Form().IsParachuteShowing());
    const int level = gameSetting->GetAirDropRewardCarLevel(9);
    const int count = gameSetting->airDropCarRewardCount;
    // The numbers below depend on this count: four cars queued, three left after the first lands,
    // one left after two more.
    ASSERT_EQ(count, 4);
    // Earned with an ad: the cars are on disk before the first one lands.
    EXPECT_EQ(LoadAfterKill().extraCarLevels, std::vector<int>(4, level));

    Seconds(0.5f);
    const int free = data->TotalMergeSlotCount() - 1;
    EXPECT_EQ(data->CarLevelsOnSlot()[free], level);
    EXPECT_EQ(data->Data().extraCarLevels, std::vector<int>(3, level));
    EXPECT_EQ(events.back(),
              "new car " + std::to_string(level) + " on " + std::to_string(free) + " source 1");
    // The rest wait for free slots and land in order, one per 0.2 s at most.
    data->SetSlotCarLevel(0, 0);
    // Both slots are freed together, so only the pause between landings can keep the second one
    // empty.
    data->SetSlotCarLevel(1, 0);
    // Stops on the frame the first car lands, which is where the timing starts. Slot 1 must still
    // be empty 0.1 s later and taken after 0.25 s, one check on each side of the 0.2 s gap.
    for (int i = 0; i < 30 && data->CarLevelsOnSlot()[0] == 0; ++i) Frame();
    EXPECT_EQ(data->CarLevelsOnSlot()[0], level);
    Seconds(0.1f);
    EXPECT_EQ(data->CarLevelsOnSlot()[1], 0);
    Seconds(0.15f);
    EXPECT_EQ(data->CarLevelsOnSlot()[1], level);
    EXPECT_EQ(data->Data().extraCarLevels.size(), 1u);
    // The list keeps the order of landing, not the order of the slots.
    EXPECT_EQ(data->Data().giftBoxOnSlotIndexList, (std::vector<int>{free, 0, 1}));
    // The long wait after a watched ad, not the short one of a missed parachute.
    EXPECT_GT(SystemEntry::Get<AirDropSystem>(SystemID::AirDropSystem)->NextAirDropCountDown(),
              gameSetting->airDropSpawnWhenHaveClicked - 5);
}

TEST_F(AirDropSystemTest, ATapWithoutAnAdLeavesTheParachuteFalling) {
    auto* data = Player(3, 1);
    Start();
    ASSERT_TRUE(WaitForParachute(40));
    // The advertisement now closes before it is finished, so the tap earns nothing: no car is
    // queued and the parachute stays up.
    adService->GetSettings().behaviour = engine::LocalAdMediation::Behaviour::CloseEarly;
    Tap(Form().AirDropBox().GetNode());
    EXPECT_TRUE(Form().IsParachuteShowing());
    EXPECT_TRUE(data->Data().extraCarLevels.empty());
}

TEST_F(AirDropSystemTest, ARaceStartHidesTheParachuteAndTheShortWaitRestarts) {
    Player(3, 1);
    Start();
    ASSERT_TRUE(WaitForParachute(40));
    // FireNow delivers the event at once and no frame runs before the checks, so the countdown
    // still has its full value.
    engine.Events().FireNow(this, OnEnteringRaceEventArgs::Create());
    EXPECT_FALSE(Form().IsParachuteShowing());
    EXPECT_FLOAT_EQ(SystemEntry::Get<AirDropSystem>(SystemID::AirDropSystem)->NextAirDropCountDown(),
                    gameSetting->airDropSpawnWhenNotClicked);
}

TEST_F(AirDropSystemTest, QueuedCarsFromAnEarlierRunLandAfterALaunch) {
    // Level 1 is below the air-drop level, so the queue must empty without any parachute. Three
    // cars meet two free slots: 3 and 4 land in order and 5 stays queued.
    auto* data = Player(1, 2);
    data->AddExtraCarToData(std::vector<int>{3, 4, 5});
    Start();
    Seconds(1);
    const int first = data->TotalMergeSlotCount() - 2;
    EXPECT_EQ(data->CarLevelsOnSlot()[first], 3);
    EXPECT_EQ(data->CarLevelsOnSlot()[first + 1], 4);
    EXPECT_EQ(data->Data().extraCarLevels, std::vector<int>{5});
}

TEST_F(AirDropSystemTest, TheParachuteDriftsTowardsWhereThePlayerTouchedInsideItsLane) {
    Player(3, 1);
    Start();
    ASSERT_TRUE(WaitForParachute(40));
    auto& box = Form().AirDropBox();
    const float startX = box.AnchoredPosition().x;
    const float left = Form().LaneLeftX(), right = Form().LaneRightX();
    ASSERT_LT(left, right);
    EXPECT_GE(startX, left);
    EXPECT_LE(startX, right);
    // A press far to the side with more room (screen pixels; the drop area spans the screen).
    const float side = startX - left > right - startX ? -1.0f : 1.0f;
    engine::UITree::UpdateBehaviours(0, 0);
    const auto rect = box.ScreenRect();
    const float x = side < 0 ? 1.0f : engine::UIScreen::Width() - 1;
    // The press is 400 pixels from the middle of the box in height, so it steers the parachute
    // instead of tapping it. Its x is one pixel from the screen's edge, which makes the target
    // stop at the lane's end.
    const glm::vec2 press{x, (rect.min.y + rect.max.y) * 0.5f + 400};
    pointer->PointerDown(0, press);
    Frame();
    pointer->PointerUp(0, press);
    EXPECT_FLOAT_EQ(Form().TargetPosX(), side < 0 ? left : right) << "the target stops at the lane's edge";
    Seconds(1);
    // Multiplying by side makes the distance positive whichever way the parachute was sent.
    const float moved = (box.AnchoredPosition().x - startX) * side;
    // Sideways at most the configured speed (one world unit is 100 units of the drop area).
    EXPECT_GT(moved, 50);
    // The setting is in world units per second and is converted to drop-area units. The extra 5
    // percent allows for frame timing.
    EXPECT_LE(moved, gameSetting->airDropXMoveSpeed * AirDropGiftBoxForm::kUnitsPerWorldUnit * 1.05f);
    // Enough further time to reach the lane's edge, where it must stop and not drift past.
    Seconds(5);
    EXPECT_NEAR(box.AnchoredPosition().x, side < 0 ? left : right, 1);
}

}  // namespace
}  // namespace game::testing
