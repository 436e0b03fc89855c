#include "tests/game/garage/rewards/RewardsFixture.h"

#include "game/garage/rewards/FreeDiamondSystem.h"

namespace game::testing {
namespace {

class FreeDiamondSystemTest : public RewardsFixture {
protected:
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
    Frame();
    now += interval - 5;
    auto* diamonds = Start();
    EXPECT_NEAR(diamonds->NextFreeDiamondsCountDownSeconds(), 5, 0.01f);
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
    EXPECT_NEAR(start - diamonds->NextFreeDiamondsCountDownSeconds(), 10, 0.05f);
}

TEST_F(FreeDiamondSystemTest, AfterTheLastCollectionTheSystemIsGoneForGood) {
    auto* data = Add();
    data->SetFreeDiamondGetTimes(gameSetting->freeDiamondTotalGetCount - 1);
    data->SetLastFreeDiamondRewardGainUtcTime(now - gameSetting->freeDiamondIntervalSeconds);
    auto* diamonds = Start();
    ASSERT_TRUE(diamonds->TryGetDiamond());
    Frame();
    EXPECT_EQ(FreeDiamondSystem::Get(), nullptr);
    // A later launch does not bring it back.
    auto* again = Start();
    (void)again;
    Frame();
    EXPECT_EQ(FreeDiamondSystem::Get(), nullptr);
}

}  // namespace
}  // namespace game::testing
