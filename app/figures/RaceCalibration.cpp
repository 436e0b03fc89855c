/*
 * Plays races with a bot in the headless game and condenses them into an average race for a reward
 * model. Each car level gets a save in its own directory and a fresh engine started on it. A
 * fixed-step loop then presses the garage's race button, updates the bot, runs a frame and copies
 * the race systems' figures while a race is on. Run statistics, forms and systems are reached
 * through static accessors, so the levels run one after another, each engine shut down before the
 * next starts.
 */
#include "app/figures/RaceCalibration.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/bot/RaceBot.h"
#include "engine/core/Engine.h"
#include "engine/host/EngineModules.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/data/save/LocalDate.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/settings/GameSetting.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A player past the guide with a garage of cars at and below `carLevel`, who has raced a few
// times per car level already (the computer cars' difficulty grows with the race level).
bool WriteSave(const fs::path& dir, int carLevel) {
    // Errors from clearing and creating the directory are not reported here; a directory that
    // could not be made shows up when the save file fails to open.
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    game::PersistenceData data;
    // Car 1 gives race level 2 and car 5 gives 2 + 3 * 4 = 14.
    data.raceLevel = 2 + 3 * (carLevel - 1);
    data.gameLaunchTimes = 4;
    data.playerLevel = 10;
    // The clamp keeps the two lower cars at level 1 or above: car 5 fills the slots with 5, 4, 3
    // and car 1 with 1, 1, 1.
    data.slotCarLevels = {
        carLevel, std::max(1, carLevel - 1), std::max(1, carLevel - 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    data.maxUnlockCarLevel = carLevel;
    data.currentSelectedCarLevel = carLevel;
    data.guideStep = 9;
    const double now = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    data.lastLeaveGameUTCTime = now;  // no offline window in the way
    data.lastGetFreeDiamondUtcTime = now;
    // Nor today's daily reward calendar.
    data.dailyRewardShownDate = game::FormatDate(game::LocalDateOf(static_cast<std::time_t>(now)));
    const auto bytes = game::PersistenceDataCodec::Encode(data, true, game::GameSetting().saveScrambleKey);
    std::ofstream out(dir / "save.config", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Results come in the order of `carLevels`, `racesPerLevel` records for each. It is all or
// nothing: a failure at one level returns an empty list with the reason in `error`, dropping the
// levels already measured.
std::vector<MeasuredRace> MeasureRaces(const std::string& assetsDir, const std::string& workDir,
                                       const std::vector<int>& carLevels, int racesPerLevel, uint64_t seed,
                                       std::string& error) {
    std::vector<MeasuredRace> measured;
    for (int carLevel : carLevels) {
        const fs::path dir = fs::path(workDir) / ("race-calibration-" + std::to_string(carLevel));
        if (!WriteSave(dir, carLevel)) {
            error = "cannot write a save in " + dir.string();
            return {};
        }
        game::GameOptions options;
        options.headless = true;
        // The seed depends on the car level and not on its position in the list: with seed 1, car
        // 5 gets 6 wherever it stands.
        options.seed = seed + static_cast<uint64_t>(carLevel);
        options.assetsDir = assetsDir;
        options.dataDir = dir.string();
        options.developerSave = true;
        // Must be reset before the launch, as a launch failure left from an earlier run would end
        // this one at its first step.
        game::RunStats::Get() = {};
        engine::Engine engine(options.seed);
        engine::InstallModules(engine, {options.assetsDir, nullptr, /*sound=*/false});
        game::GameBootstrap bootstrap(engine, options);
        bootstrap.Start();
        RaceBot raceBot(engine);
        // Time here is simulated, 60 steps to the second, so the limits and race lengths below do
        // not depend on how fast the machine runs.
        const float step = 1.0f / 60.0f;
        int done = 0;
        bool inRace = false;
        float pressCooldown = 2;
        MeasuredRace race;
        race.carLevel = carLevel;
        // A race takes about a minute; a stuck one is not waited for without end.
        for (float t = 0; done < racesPerLevel && t < 300.0f * static_cast<float>(racesPerLevel); t += step) {
            if (!game::RunStats::Get().launchFailure.empty()) {
                error = game::RunStats::Get().launchFailure;
                return {};
            }
            raceBot.Update(step);
            pressCooldown -= step;
            auto* garage = game::UIUtility::GetForm<game::CarMergeMainForm>(game::FormType::CarMergeMainForm);
            // The press is repeated every two simulated seconds until a race is seen to start, so
            // a click that has no effect only costs a short wait.
            if (garage && !inRace && pressCooldown <= 0 &&
                !game::UIUtility::IsFormOpenedOrOpening(game::FormType::LoadingForm)) {
                // Straight back to the road: only the race is measured here.
                pressCooldown = 2;
                if (auto* input = engine.Get<engine::PointerInput>()) {
                    auto* rect = engine::RectTransform::Of(garage->RaceButton().GetNode());
                    rect->Refresh();
                    input->Click(rect->ScreenRect().Center());
                }
            }
            engine.Frame(step);
            // The coin system's presence marks a race: it begins on the first frame the system is
            // found and ends on the first frame it is gone. The figures are therefore copied every
            // frame, since they cannot be read from it afterwards.
            if (const auto* coins = game::SystemEntry::Get<game::RaceMatchCoinHandleSystem>(
                    game::SystemID::RaceCoinHandleSystem)) {
                // Clears the previous race's figures; `breaks` and `seconds` build on their old
                // values and would otherwise carry over.
                if (!inRace) race = MeasuredRace{carLevel, 0, 0, 0, 0, 0};
                inRace = true;
                race.overTakeOrFinishCount = coins->OverTakeOrFinishCount();
                race.destroyRewardUnits = coins->DestroyRewardUnits();
                if (const auto* places =
                        game::SystemEntry::Get<game::MatchPlaceSystem>(game::SystemID::MatchPlaceSystem))
                    race.place = places->LocalPlayerPlace();
                // Keeps the highest combo, not the last: readings of 1, 3 and 0 leave 3.
                if (const auto* collide =
                        game::SystemEntry::Get<game::CarCollideSystem>(game::SystemID::CarCollideSystem))
                    race.breaks = std::max(race.breaks, collide->Combo());
                race.seconds += step;
            } else if (inRace) {
                inRace = false;
                ++done;
                measured.push_back(race);
            }
        }
        // The engine stops before its data directory is deleted. A directory that cannot be
        // removed is no error, as the next save for this level clears it again.
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dir, ec);
        // A race still running when the time ran out was never added, so it counts as missing
        // here.
        if (done < racesPerLevel) {
            error = "the race bot finished only " + std::to_string(done) + " of " +
                    std::to_string(racesPerLevel) + " races at car " + std::to_string(carLevel);
            return {};
        }
    }
    return measured;
}

// Sums into the model's own fields, then divides by the number of races: 50 and 70 seconds give
// 60. An empty list returns the default model, which also avoids dividing by zero. Car levels are
// not looked at, so a mixed list yields one mean over all of them.
RaceRewardModel AverageRaces(const std::vector<MeasuredRace>& races) {
    RaceRewardModel model;
    if (races.empty()) return model;
    double seconds = 0;
    for (const MeasuredRace& race : races) {
        model.overTakeOrFinishCount += race.overTakeOrFinishCount;
        model.destroyRewardUnits += race.destroyRewardUnits;
        seconds += race.seconds;
        // Place and breaks stay paired race by race instead of being averaged.
        model.outcomes.push_back({race.place, race.breaks});
    }
    const double n = static_cast<double>(races.size());
    model.overTakeOrFinishCount /= n;
    model.destroyRewardUnits /= n;
    model.seconds = seconds / n;
    model.races = static_cast<int>(races.size());
    return model;
}

}  // namespace app
