/*
 * Plays a recorded race in a throwaway data folder and reports whether it ran the same again. The
 * calls build on each other: Load fills the recording, Options turns its saved player record into
 * a folder for the new game, and Attach hands the recording to the running RaceReplayModule. From
 * then on BeforeFrame and FrameDelta serve each frame until Done is true, after which ResultLine
 * sums up. The progress itself lives in the module, which each query looks up afresh, so a missing
 * module gives an answer instead of a crash.
 */
#include "game/flow/replay/ReplayPlayback.h"
#include "game/data/save/LocalDate.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/replay/RaceDataVersion.h"
#include "game/flow/replay/RaceReplayModule.h"
#include "game/garage/daily/DailyRewardRules.h"

namespace game {

ReplayPlayback::~ReplayPlayback() {
    std::error_code ec;
    // The folder name stays empty until Options has made the directory, so nothing else can be
    // deleted here. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

bool ReplayPlayback::Load(const std::string& path, const std::string& assetRoot, std::string& error) {
    file = path;
    if (!RaceReplayModule::ReadFile(path, recorded, error)) return false;
    const uint64_t mine = RaceDataVersion::Hash(assetRoot);
    // Only the race data hash decides; the game version text serves the message alone.
    if (recorded.raceDataHash != mine) {
        error = path + ": recorded by another version of the race (\"" + recorded.gameVersion +
                "\", race data " + RaceDataVersion::HashText(recorded.raceDataHash) + "; this game: \"" +
                RaceDataVersion::kGameVersion + "\", race data " + RaceDataVersion::HashText(mine) +
                "); it would not drive the same, so it is not played";
        return false;
    }
    if (recorded.frameDeltas.empty()) {
        error = path + ": the replay holds no frames";
        return false;
    }
    return true;
}

GameOptions ReplayPlayback::Options(GameOptions base, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The process id keeps games running at the same time apart, and the removal clears what an
    // earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path(ec) / ("gearyard-replay-" + std::to_string(getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make a data folder for the replay: " + ec.message();
        return base;
    }
    // Set only once the directory exists, since the destructor deletes whatever this names.
    folder = dir.string();
    // The player left "just now" and saw today's calendar: no garage window waits over the race
    // being played.
    std::string json = recorded.saveJson;
    PersistenceData record;
    std::vector<std::string> repairs;
    // A record the codec does not trust at all is written out exactly as recorded, without the new
    // times.
    if (PersistenceDataCodec::FromJson(json, record, repairs) != PersistenceDataCodec::Trust::None) {
        // Both fields come from one reading of the clock, so they cannot fall on different sides
        // of midnight.
        const auto now = std::chrono::system_clock::now();
        record.lastLeaveGameUTCTime = NumberUtility::ConvertToUnixTimestamp(now);
        record.dailyRewardShownDate = FormatDate(LocalDateOf(std::chrono::system_clock::to_time_t(now)));
        json = PersistenceDataCodec::ToJson(record);
    }
    std::ofstream save(dir / "save.config", std::ios::binary | std::ios::trunc);
    save << json;
    // Flushing brings a write failure to light here. The options are returned even then, so the
    // caller has to look at the error text.
    if (!save.flush()) error = "cannot write the replay's player record in " + folder;
    base.dataDir = folder;
    base.developerSave = true;
    return base;
}

void ReplayPlayback::Attach(engine::Engine& e) {
    engine = &e;
    // Play takes its argument by value, so the recording stays here for ResultLine.
    if (auto* module = RaceReplayModule::Current()) module->Play(recorded);
}

void ReplayPlayback::BeforeFrame() {
    const auto* module = RaceReplayModule::Current();
    const auto* state = module ? module->PlaybackState() : nullptr;
    if (!engine || !state || state->started) return;
    ++framesBeforeRace;
    // The launch enters a new player's first race by itself; any later race starts in the garage.
    auto* garage = engine->Procedures().Get<ProcedureMerge>();
    // The flag lets the race be requested once at most, although this condition can hold for many
    // frames.
    if (!askedForRace && garage && engine->Procedures().IsCurrent<ProcedureMerge>() && garage->IsEntered()) {
        askedForRace = true;
        ProcedureMerge::EnterRace();
    }
}

float ReplayPlayback::FrameDelta(float fallback) const {
    const auto* module = RaceReplayModule::Current();
    return module ? module->NextFrameDelta(fallback) : fallback;
}

bool ReplayPlayback::Done() const {
    const auto* module = RaceReplayModule::Current();
    const auto* state = module ? module->PlaybackState() : nullptr;
    // With no playback to wait for, a loop running until Done has to end.
    if (!state) return true;
    // The limit counts only frames before the start: with 3600 allowed, the 3601st gives up. Once
    // the race has begun, only its own finish ends the wait.
    return state->finished || (!state->started && framesBeforeRace > kMaxFramesToRace);
}

bool ReplayPlayback::Matched() const {
    const auto* module = RaceReplayModule::Current();
    const auto* state = module ? module->PlaybackState() : nullptr;
    // The matched flag starts out true, so a race that never began or never ended must be ruled
    // out separately.
    return state && state->started && state->finished && state->matched;
}

std::string ReplayPlayback::ResultLine() const {
    const auto* module = RaceReplayModule::Current();
    const auto* state = module ? module->PlaybackState() : nullptr;
    if (!state || !state->started) return "replay: " + file + " matches=no: the game never reached the race";
    const RaceReplay& r = state->observed;
    char line[512];
    std::snprintf(line, sizeof line,
                  "replay: %s level=%d place=%d/%d time=%.2f reward=%s frames=%zu hash=%s matches=%s",
                  file.c_str(), recorded.raceLevel, r.place, r.carCount, static_cast<double>(r.raceSeconds),
                  r.reward.empty() ? "0" : r.reward.c_str(), r.frameDeltas.size(),
                  RaceDataVersion::HashText(r.finalHash).c_str(), Matched() ? "yes" : "no");
    // The buffer cuts its text at 511 characters; the remarks below are added to the string and
    // escape that limit.
    std::string text = line;
    if (!recorded.Finished()) text += " finished=no (kept before the line)";
    if (!state->matched) text += ": " + state->mismatch;
    return text;
}

}  // namespace game
