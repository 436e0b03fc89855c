/*
 * Follows the computer cars' saved speed through its life: clamped into its bounds when the
 * difficulty system starts, raised by a step for each evaluated race, and dropped to the minimum
 * when a better car is unlocked. The speed lives both in the game data and in the shared computer
 * car setting, and the first test checks after a start and after a race that the two agree. The
 * second test shows that a finished race changes the shared setting but not the pace of cars
 * already driving.
 */
#include "game/race/RaceFixture.h"
#include "game/runtime/events/GarageEvents.h"

namespace game::test {
namespace {

class DynamicDifficultySystemTest : public RaceFixture {
protected:
    float Speed() const { return data->AiForwardSpeed(); }
    // The saved speed has to be in the game data before the difficulty system is added, because
    // the tests expect the clamped value straight after Start, with no frame in between.
    void Start(float saved) {
        data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
        data->SetAiForwardSpeed(saved);
        difficulty = SystemEntry::AddSystem(std::make_unique<DynamicDifficultySystem>());
    }
    void Stop() {
        systems.RemoveSystem(SystemID::DynamicDifficultySystem);
        systems.RemoveSystem(SystemID::GameDataSystem);
        Frame();
    }
    void Evaluate() {
        engine.Events().Fire(nullptr, OnStartRaceEvaluationEventArgs::Create());
        Frame();
    }
};

TEST_F(DynamicDifficultySystemTest, TheSavedSpeedIsClampedRisesPerRaceAndResetsOnANewBestCar) {
    const AiSetting& bounds = SettingUtility::FirstLevelAiSetting();
    const float low = bounds.aiDynamicForwardSpeedMinValue;
    const float high = bounds.aiDynamicForwardSpeedMaxValue;
    const float step = bounds.aiDynamicForwardSpeedIncreaseWhenRaceComplete;
    ASSERT_GT(step, 0);
    // The step must fit between the bounds, or the case starting from 0 would expect a speed above
    // the cap.
    ASSERT_LT(low + step, high) << "the difficulty takes more than one race to reach its top";
    struct Case {
        float saved, started, afterRace;
    };
    // A saved speed above the top starts at the top and stays there, and 0 is lifted to the
    // minimum before the race adds its step. Half a step below the top, a race gains only that
    // half.
    for (auto [saved, started, afterRace] :
         {Case{high + 4, high, high}, Case{0, low, low + step}, Case{high - step / 2, high - step / 2, high},
          Case{low + step, low + step, std::min(high, low + 2 * step)}}) {
        Start(saved);
        EXPECT_FLOAT_EQ(Speed(), started) << saved;
        EXPECT_FLOAT_EQ(SettingUtility::AiCarSetting().ForwardSpeed(), started) << saved;
        Evaluate();
        EXPECT_FLOAT_EQ(Speed(), afterRace) << saved;
        EXPECT_FLOAT_EQ(SettingUtility::AiCarSetting().ForwardSpeed(), afterRace) << saved;
        engine.Events().Fire(nullptr, OnMaxUnlockVehicleLevelIncreasedEventArgs::Create(7));
        Frame();
        EXPECT_FLOAT_EQ(Speed(), low) << saved;
        Stop();
    }
}

TEST_F(DynamicDifficultySystemTest, AFinishedRaceSpeedsUpTheComputerCarsOfTheNextRace) {
    StartRace();
    const float before = SettingUtility::AiCarSetting().ForwardSpeed();
    ASSERT_TRUE(RunUntil([&] { return playerFinished; }, 120));
    // The speed was noted before the race and a single step is expected now, so finishing and
    // evaluating together must raise it just once.
    Evaluate();
    EXPECT_FLOAT_EQ(
        SettingUtility::AiCarSetting().ForwardSpeed(),
        std::min(before + SettingUtility::FirstLevelAiSetting().aiDynamicForwardSpeedIncreaseWhenRaceComplete,
                 SettingUtility::FirstLevelAiSetting().aiDynamicForwardSpeedMaxValue));
    // This race's cars keep the pace they started with: the difficulty is the next race's.
    for (const CarEntity* ai : match->AllAiList())
        if (!Broken(ai)) {
            EXPECT_LT(ai->CarSettingRef().ForwardSpeed(), player->CarSettingRef().ForwardSpeed());
        }
}

}  // namespace
}  // namespace game::test
