/*
 * Checks the free diamond reward, first through the system that times and pays it, then through
 * the panel that shows the countdown and takes the tap. The tests place the last collection at a
 * chosen distance from now and start the system afterwards, so that long waits need not be played
 * through. Removing the system and starting it again plays the part of a restart, with the data
 * kept. Payment is checked in memory and in the saved file, and the final collection must remove
 * the system and hide the panel.
 */
#include "tests/game/garage/rewards/RewardsFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/UnitTable.h"
#include "game/garage/rewards/FreeDiamondRewardPanel.h"
#include "game/garage/rewards/FreeDiamondSystem.h"

namespace game::testing {
namespace {

class FreeDiamondSystemTest : public RewardsFixture {
protected:
    // The clock is set before the system is added, so its first reading of the time already comes
    // from the test. The zero-length frame lets it start without using up any of the wait.
    // SystemEntry owns the system; the returned pointer is only good while it is registered.
    FreeDiamondSystem* Start() {
        auto system = std::make_unique<FreeDiamondSystem>();
        system->SetClock([this] { return now; });
        auto* raw = SystemEntry::AddSystem(std::move(system));
        Frame(0);
        return raw;
    }
};

TEST_F(FreeDiamondSystemTest, ANewSaveWaitsOneIntervalThenPaysIntoTheSaveAtOnce) {
    auto* data = Add();
    Frame(0);
    const float interval = static_cast<float>(gameSetting->freeDiamondIntervalSeconds);
    EXPECT_NEAR(Start()->NextFreeDiamondsCountDownSeconds(), interval, 1);
    EXPECT_FALSE(FreeDiamondSystem::Get()->TryGetDiamond());
    // The wait counts from the saved time across restarts.
    SystemEntry::RemoveSystem(SystemID::FreeDiamondSystem);
    // Lets a frame pass between removal and restart, so the new system does not meet the old one.
    Frame();
    now += interval - 5;
    auto* diamonds = Start();
    EXPECT_NEAR(diamonds->NextFreeDiamondsCountDownSeconds(), 5, 0.01f);
    // Five seconds are left. After 4.5 the reward must still be refused, and after 5.25 it must be
    // ready.
    RunFor(4.5f);
    EXPECT_FALSE(diamonds->TryGetDiamond());
    RunFor(0.75f);
    const int before = data->DiamondCount();
    ASSERT_TRUE(diamonds->TryGetDiamond());
    // Paid and written at the tap; a kill during the panel's burst loses nothing.
    EXPECT_EQ(data->DiamondCount(), before + gameSetting->freeDiamondRewardCount);
    const PersistenceData saved = LoadAfterKill();
    EXPECT_EQ(saved.diamondCount, before + gameSetting->freeDiamondRewardCount);
    EXPECT_EQ(saved.freeDiamondGetTimes, 1);
    EXPECT_DOUBLE_EQ(saved.lastGetFreeDiamondUtcTime, now);
    // One second later the next wait shows one second less than a day.
    RunFor(1);
    EXPECT_NEAR(diamonds->NextFreeDiamondsCountDownSeconds(), interval - 1, 0.01f);
    EXPECT_FALSE(diamonds->TryGetDiamond());
}

TEST_F(FreeDiamondSystemTest, TheCountdownRunsOnRealTimeInSlowMotion) {
    auto* data = Add();
    data->SetLastFreeDiamondRewardGainUtcTime(now - 3600);
    auto* diamonds = Start();
    const float start = diamonds->NextFreeDiamondsCountDownSeconds();
    EXPECT_NEAR(start, gameSetting->freeDiamondIntervalSeconds - 3600, 1);
    engine.GetTime().SetTimeScale(0.1f);
    RunFor(10);
    // At a tenth of the speed, a countdown on game time would have dropped by only 1 second
    // instead of 10.
    EXPECT_NEAR(start - diamonds->NextFreeDiamondsCountDownSeconds(), 10, 0.05f);
}

TEST_F(FreeDiamondSystemTest, AfterTheLastCollectionTheSystemIsGoneForGood) {
    auto* data = Add();
    // One collection short of the total, with a full interval behind it: the next one is both
    // ready and the last.
    data->SetFreeDiamondGetTimes(gameSetting->freeDiamondTotalGetCount - 1);
    data->SetLastFreeDiamondRewardGainUtcTime(now - gameSetting->freeDiamondIntervalSeconds);
    auto* diamonds = Start();
    ASSERT_TRUE(diamonds->TryGetDiamond());
    // The system may still be registered right after its last payment; it has to be gone once a
    // frame has run. From here on diamonds must not be used.
    Frame();
    EXPECT_EQ(FreeDiamondSystem::Get(), nullptr);
    // A later launch does not bring it back.
    auto* again = Start();
    (void)again;
    Frame();
    EXPECT_EQ(FreeDiamondSystem::Get(), nullptr);
}

// The panel as the garage screen holds it: a tappable box with its two texts.
class FreeDiamondRewardPanelTest : public FreeDiamondSystemTest {
protected:
    void SetUp() override {
        FreeDiamondSystemTest::SetUp();
        // Loads the shipped unit table, since the expected reward text is formatted by
        // ToUnitString.
        UnitTable::Parse(
            ReadBytes(std::filesystem::path(GEARYARD_ASSET_ROOT) / "Assets/Game/Table/Unit.bytes"));
    }
    void TearDown() override {
        UnitTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
        FreeDiamondSystemTest::TearDown();
    }
    // Builds the smallest tree in which the panel can be tapped: a canvas, a box of fixed size in
    // its centre and two text children. The children and the callback are in place before OnInit
    // and OnOpen run.
    FreeDiamondRewardPanel& MakePanel() {
        engine::Node& canvas = forms->InstanceRoot().CreateChild("Canvas");
        canvas.Attach<engine::RectTransform>(canvas).SetStretch();
        canvas.Attach<engine::Canvas>(canvas);
        engine::Node& node = canvas.CreateChild("FreeDiamond");
        auto& rect = node.Attach<engine::RectTransform>(node);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({300, 120});
        node.Attach<engine::UIImage>(node);
        for (const char* name : {"CountDown", "RewardCount"}) {
            engine::Node& child = node.CreateChild(name);
            child.Attach<engine::RectTransform>(child);
            child.Attach<engine::Text>(child);
        }
        auto& panel = node.Attach<FreeDiamondRewardPanel>(node);
        // Records the count in place of playing a burst, so a test can see both how often and with
        // what amount the panel reported a collection.
        panel.onCollected = [this](int count, engine::Node&) { bursts.push_back(count); };
        panel.OnInit();
        panel.OnOpen();
        Frame();  // laid out and hit-testable
        return panel;
    }
    std::vector<int> bursts;
};

TEST_F(FreeDiamondRewardPanelTest, CountsDownPulsesWhenReadyAndCollectsOnATap) {
    auto* data = Add();
    // Leaves 3661 seconds to wait, which is one hour, one minute and one second.
    data->SetLastFreeDiamondRewardGainUtcTime(now - gameSetting->freeDiamondIntervalSeconds + 3661);
    Start();
    auto& panel = MakePanel();
    EXPECT_EQ(panel.CountDownText().GetText(), "01:01:01");
    EXPECT_EQ(panel.RewardCountText().GetText(),
              "x" + NumberUtility::ToUnitString(gameSetting->freeDiamondRewardCount));
    EXPECT_FALSE(panel.IsRootScaling());
    Tap(panel.GetNode());
    EXPECT_TRUE(bursts.empty()) << "nothing to collect yet";

    // The system is replaced under the open panel to jump over the wait. The panel must work with
    // the new one, and RefreshTimerOnce brings its text up to date without waiting for its own
    // timer.
    SystemEntry::RemoveSystem(SystemID::FreeDiamondSystem);
    Frame();
    now += 3661;
    Start();
    panel.RefreshTimerOnce();
    EXPECT_EQ(panel.CountDownText().GetText(), FreeDiamondRewardPanel::kCollectText);
    EXPECT_TRUE(panel.IsRootScaling());
    const int before = data->DiamondCount();
    Tap(panel.GetNode());
    // The whole list is compared, so a second report or an entry left by the early tap would fail
    // as well.
    EXPECT_EQ(bursts, std::vector<int>{gameSetting->freeDiamondRewardCount});
    EXPECT_EQ(data->DiamondCount(), before + gameSetting->freeDiamondRewardCount)
        << "credited once, at the tap";
    EXPECT_EQ(LoadAfterKill().diamondCount, before + gameSetting->freeDiamondRewardCount);
    EXPECT_FALSE(panel.IsRootScaling());
    RunFor(1);
    // The panel's update is called by hand. A day less one second is 86399 seconds, shown as
    // 23:59:59.
    panel.OnUpdate(1, 1);
    EXPECT_EQ(panel.CountDownText().GetText(), "23:59:59");
}

TEST_F(FreeDiamondRewardPanelTest, TheLastCollectionHidesThePanelForGood) {
    auto* data = Add();
    data->SetFreeDiamondGetTimes(gameSetting->freeDiamondTotalGetCount - 1);
    data->SetLastFreeDiamondRewardGainUtcTime(now - gameSetting->freeDiamondIntervalSeconds);
    Start();
    auto& panel = MakePanel();
    Tap(panel.GetNode());
    // The panel hides with the tap itself, before the frame after which the system is gone.
    EXPECT_FALSE(panel.GetNode().ActiveSelf());
    Frame();
    ASSERT_EQ(FreeDiamondSystem::Get(), nullptr);
    // Opened again later, it stays hidden.
    panel.GetNode().SetActive(true);
    // The node is active and the panel marked available again, so the hidden state checked below
    // cannot be left over from the tap; OnOpen has to cope with there being no system.
    panel.SetAvailable(true);
    panel.OnOpen();
    EXPECT_FALSE(panel.GetNode().ActiveSelf());
}

}  // namespace
}  // namespace game::testing
