/*
 * Launches the whole game without a window, stops it and launches it again on the same data
 * folder, to see what carries over. The evidence is the analytics log in that folder, read back as
 * text, and the live systems and master volume. Stop must come between two calls of Start, as it
 * ends the first run and clears what would otherwise leak into the second.
 */
#include "../HeadlessGame.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/services/analytics/AnalyticsServices.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/audio/SoundResourceSet.h"
#include "game/services/audio/SoundUtility.h"

using namespace game;

namespace {

// The real game launched headless, restarted on the same data folder.
class ServicesLaunchTest : public gametest::HeadlessGame {
protected:
    void Start() {
        Launch(3);
        RunFor(2.0f);
    }
    // The two resets clear static state that outlives the game object, so that a restart in the
    // same process begins like a new one.
    void Stop() override {
        HeadlessGame::Stop();
        SoundUtility::Reset();
        AnalyticsServices::Reset();
    }
    std::vector<std::string> Events(const std::string& service) const {
        std::vector<std::string> events;
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"service\":\"" + service + "\"") != std::string::npos) {
                // The searched text is 9 characters long, so at points to the first letter of the
                // event name, which ends at the next quote: "event":"Login" yields Login. Matching
                // lines are expected to have this field.
                const auto at = line.find("\"event\":\"") + 9;
                events.push_back(line.substr(at, line.find('"', at) - at));
            }
        return events;
    }
};

}  // namespace

TEST_F(ServicesLaunchTest, OnlyTheFirstLaunchSignsIn) {
    Start();
    Stop();
    Start();
    // Only the launch's own events: how far the first race got in the meantime is not the point.
    auto launchEvents = [this](const std::string& service) {
        std::vector<std::string> events = Events(service);
        std::erase(events, "Start");
        return events;
    };
    // The log carries on across the restart, so one list covers both launches. "Res" appears once,
    // from the first.
    EXPECT_EQ(launchEvents("app-events"), (std::vector<std::string>{"Res", "Login", "Login"}));
    EXPECT_EQ(launchEvents("attribution"),
              (std::vector<std::string>{"app_launch", "Res", "Login", "app_launch", "Login"}));
}

TEST_F(ServicesLaunchTest, TheSoundSwitchHoldsFromTheFirstFrameAfterARestart) {
    Start();
    ASSERT_NE(SoundUtility::CommonSoundResourceSet(), nullptr);
    EXPECT_NE(SoundUtility::CommonSoundResourceSet()->GetAudio(0), nullptr);
    EXPECT_FLOAT_EQ(engine::AudioModule::Current()->MasterVolume(), 1.0f);
    GameDataSystem::Get()->SetSoundEnable(false);
    Stop();  // the save is written when the game shuts down
    Start();
    EXPECT_FALSE(GameDataSystem::Get()->SoundEnable());
    // Nothing has touched the switch in this second run, so the silence must come from the loaded
    // save.
    EXPECT_FLOAT_EQ(engine::AudioModule::Current()->MasterVolume(), 0.0f);
}

TEST_F(ServicesLaunchTest, ReportsCarryTheIdleEarningRateWhileTheEarningSystemRuns) {
    Start();
    auto* idle = IdleCoinEarningSystem::Get();
    ASSERT_NE(idle, nullptr);
    ReportEventSystem::Get()->ReportRaceStart(3);
    // No frame runs between the report and this read, so the report must already be in the file,
    // as its last line.
    std::ifstream in(dataDir / "analytics.jsonl");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    // Integer division: an amount of 10 would be reported as "3".
    const BigInteger perThird = idle->CurrentCoinEarningAmount() / 3;
    EXPECT_NE(last.find("\"GoldCoinGainRate\":\"" + perThird.str() + "\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"Level\":\"3\""), std::string::npos) << last;
}
