/*
 * Plants coin losses in a headless game and checks that the monitor reports each one, with a
 * replay attached only when a race was under way. The fixture writes a save, launches the game and
 * follows each game frame with a monitor step. The test loses coins in the garage and then in a
 * race, takes the replay's path from the report, and plays a copy of it in a second game.
 */
#include "app/figures/SoakMonitor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../game/HeadlessGame.h"
#include "app/figures/RunCounters.h"
#include "engine/fsm/ProcedureManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/LocalDate.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/flow/replay/RaceReplayModule.h"
#include "game/flow/replay/ReplayPlayback.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The soak's monitor on a real headless game, with a broken rule planted: coins lost without a
// purchase.
class SoakMonitorTest : public gametest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        std::ofstream(dataDir / "save.config")
            << R"({"raceLevel": 3, "maxUnlockCarLevel": 3, "currentSelectedCarLevel": 3, "playerLevel": 2,)"
            << R"( "guideStep": 9, "coinCount": "5000", "dailyRewardShownDate": ")"
            << FormatDate(TodayLocal()) << R"("})";
        // The monitor is handed the running engine and the counters, so it can only be built after
        // both; the save above must be on disk before the launch.
        Launch(5);
        counters = std::make_unique<app::RunCounters>();
        monitor = std::make_unique<app::SoakMonitor>(*engine, *counters);
        ASSERT_TRUE(Play([this] {
            auto* garage = engine->Procedures().Get<ProcedureMerge>();
            return garage && engine->Procedures().IsCurrent<ProcedureMerge>() && garage->IsEntered();
        }));
    }
    // Undoes the setup in reverse: the monitor goes before the counters it was given, and both go
    // before the engine stops. The test calls this twice, and resetting an empty pointer does
    // nothing.
    void Stop() override {
        monitor.reset();
        counters.reset();
        HeadlessGame::Stop();
    }
    // Frames as the soak runs them, until `done` or a minute and a half.
    bool Play(const std::function<bool()>& done) {
        // The condition is asked before each frame, so one that already holds costs no frame.
        for (int i = 0; i < 90 * 60; ++i) {
            if (done()) return true;
            Frame();
            monitor->AfterFrame(1.0f / 60);
        }
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            monitor->AfterFrame(1.0f / 60);
        }
    }
    void LoseCoins() { GameDataSystem::Get()->IncreaseCoin(BigInteger(-100)); }

    std::unique_ptr<app::RunCounters> counters;
    std::unique_ptr<app::SoakMonitor> monitor;
};

}  // namespace

TEST_F(SoakMonitorTest, ARaceThatBreaksARuleAttachesItsReplayWhichPlaysBackAsFarAsItWent) {
    // Broken in the garage: a breach, and no race to attach.
    LoseCoins();
    Frames(3);
    ASSERT_EQ(monitor->Checks().Breaches().size(), 1u) << monitor->Report();
    EXPECT_EQ(monitor->Report().find("replay of a race"), std::string::npos) << monitor->Report();

    ProcedureMerge::EnterRace();
    int racingFrames = 0;
    ASSERT_TRUE(Play([&] {
        // The cast gives null while another kind of procedure is current, and the short-circuit
        // then leaves the count alone. Only racing frames count, so the wait ends on the 301st,
        // just past five seconds.
        auto* race = dynamic_cast<RaceProcedureBase*>(engine->Procedures().Current());
        return race && race->IsRacing() && ++racingFrames > 5 * 60;
    }));
    LoseCoins();
    Frames(1);
    ASSERT_EQ(monitor->Checks().Breaches().size(), 2u) << monitor->Report();
    const std::string report = monitor->Report();
    const std::string says = "soak: replay of a race that broke a rule: ";
    const size_t at = report.find(says);
    ASSERT_NE(at, std::string::npos) << report;
    // The path runs from the end of the label to the end of its line. With the 42-character label
    // at 10 and the line break at 82, the path is 82 - 10 - 42 = 30 characters long.
    const std::string file = report.substr(at + says.size(), report.find('\n', at) - at - says.size());
    EXPECT_EQ(fs::path(file).parent_path(), dataDir / "replays") << file;

    RaceReplay kept;
    std::string error;
    ASSERT_TRUE(RaceReplayModule::ReadFile(file, kept, error)) << error;
    // The race was still running when the rule broke, so the replay is unfinished yet holds more
    // than the 300 frames waited for above.
    EXPECT_FALSE(kept.Finished());
    EXPECT_GT(kept.frameDeltas.size(), 5u * 60u);

    // The replay goes as far as the race had gone, the same way.
    const fs::path copy =
        fs::temp_directory_path() / ("soak-attached-" + std::to_string(::getpid()) + ".replay");
    // The original lies in the first game's data directory, so the second game reads a copy kept
    // outside it; the process id keeps parallel runs apart.
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    Stop();
    ReplayPlayback playback;
    ASSERT_TRUE(playback.Load(copy.string(), GEARYARD_ASSET_ROOT, error)) << error;
    // The playback rewrites the launch options, so it has to be loaded before the launch, and it
    // is attached before the loop runs its first frame.
    Launch(99, [&](GameOptions& options) { options = playback.Options(options, error); });
    playback.Attach(*engine);
    while (!playback.Done()) {
        playback.BeforeFrame();
        engine->Frame(playback.FrameDelta(1.0f / 60));
    }
    EXPECT_TRUE(playback.Matched()) << playback.ResultLine();
    EXPECT_NE(playback.ResultLine().find("finished=no"), std::string::npos) << playback.ResultLine();
    Stop();
    fs::remove(copy);
}
