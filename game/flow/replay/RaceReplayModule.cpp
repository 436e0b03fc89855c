/*
 * Records each race frame by frame into `current`, and can drive a race from an earlier recording.
 * Update follows the running procedure: Begin when a race procedure appears, EndOfFrame for each
 * frame from the cars' start, then Finish at the line, and Abandon when the procedure is gone. In
 * playback, NextFrameDelta and FireControls feed in the recorded times and steering while the race
 * is recorded again, so positions and result can be compared. Otherwise the finished race becomes
 * lastRace and may replace the best one of its road style, from which StartGhost builds a ghost in
 * a later race.
 */
#include "game/flow/replay/RaceReplayModule.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/events/EventBus.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/flow/replay/GhostCar.h"
#include "game/flow/replay/RaceDataVersion.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarModelLoader.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/RaceRandom.h"
#include "game/runtime/components/EntityComponentID.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace game {
namespace {

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(seconds));
    return text;
}

void HashCar(Fnv64& h, const CarEntity* car) {
    const bool shown = car && car->Available() && car->CachedTransform();
    // An absent car still adds a 0, so a car that vanishes changes the hash.
    h.AddInt(shown ? 1 : 0);
    if (!shown) return;
    const glm::vec3 p = car->CachedTransform()->Position();
    for (float v : {p.x, p.y, p.z}) h.AddFloat(v);
    // The rotation comes out of the world matrix, where the browser's maths and the desktop's
    // differ by noise around 1e-10 in a component that should be 0: hashed to 1e-5.
    const glm::quat q = car->CachedTransform()->Rotation();
    // Noise of 1e-10 scales to 0.00001 and rounds to 0 like an exact zero, while 0.70711 becomes
    // 70711.
    for (float v : {q.x, q.y, q.z, q.w}) h.AddInt(std::lround(v * 1e5f));
}

}  // namespace

RaceReplayModule::RaceReplayModule(engine::Engine& e, std::string root, std::string data)
    : engine(e), assetRoot(std::move(root)), dataDir(std::move(data)) {
    joystick = engine.Events().Listen(this, &RaceReplayModule::OnJoystickControl);
}

RaceReplayModule::~RaceReplayModule() {
    ghost.reset();
    // A replay still waiting has left its random state with RaceRandom; without the cancel a later
    // race could start from it.
    if (playback && playback->pending) RaceRandom::CancelPlay();
}

RaceReplayModule* RaceReplayModule::Current() {
    return engine::Engine::Exists() ? engine::Engine::Current().Get<RaceReplayModule>() : nullptr;
}

void RaceReplayModule::Shutdown() {
    // The listener calls into this object and the ghost hangs in the scene, so both are let go
    // here without waiting for the destructor.
    joystick.Reset();
    ghost.reset();
}

uint64_t RaceReplayModule::RaceDataHash() const { return RaceDataVersion::Hash(assetRoot); }

std::string RaceReplayModule::ReplayFolder() const {
    // An empty result means there is nowhere to keep files; BestRaceFile passes it on and SaveRace
    // turns it into an error.
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / "replays").string();
}

std::string RaceReplayModule::BestRaceFile(int roadStyle) const {
    const std::string folder = ReplayFolder();
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / ("best-" + std::to_string(roadStyle) + ".replay")).string();
}

// The player's car comes first, then the computer cars in list order. The hash depends on that
// order, so recording and playback must both come through here.
uint64_t RaceReplayModule::PositionHash() {
    Fnv64 h;
    HashCar(h, CommonUtility::CurrentRaceLocalPlayerCar());
    if (const auto* ais = CommonUtility::GetCurrentMatchAis())
        for (const CarEntity* car : *ais) HashCar(h, car);
    return h.Value();
}

// Play takes its replay as given, so this question belongs before it. `reason` is written just
// when the answer is no.
bool RaceReplayModule::Matches(const RaceReplay& replay, std::string& reason) const {
    const uint64_t mine = RaceDataHash();
    if (replay.raceDataHash == mine) return true;
    reason = "the replay was recorded by another version of the race (\"" + replay.gameVersion +
             "\", race data " + RaceDataVersion::HashText(replay.raceDataHash) + "; this game is \"" +
             RaceDataVersion::kGameVersion + "\", race data " + RaceDataVersion::HashText(mine) +
             "): it would not drive the same, so it is not played";
    return false;
}

void RaceReplayModule::Play(RaceReplay replay) {
    playback = std::make_unique<PlaybackRun>();
    playback->replay = std::move(replay);
    // The state is read from the stored replay because the argument has been moved from. It must
    // be in place before the race procedure starts its generator.
    RaceRandom::PlayNext(playback->replay.randomState);
}

// The caller's own frame time is used when no replay is running, while one still waits for its
// race, and after it has finished.
float RaceReplayModule::NextFrameDelta(float fallback) const {
    if (!playback || playback->pending || playback->state.finished) return fallback;
    const auto& deltas = playback->replay.frameDeltas;
    if (deltas.empty()) return fallback;
    // The load runs on the start's own frame time: whichever of its frames turns out to start
    // the race, that frame gets the time the recorded start had.
    if (!racingStarted) return deltas[0];
    // The number of frames ended is also the index of the coming frame: after frames 0 to 2 it is
    // 3.
    return framesEnded < deltas.size() ? deltas[framesEnded] : fallback;
}

void RaceReplayModule::OnJoystickControl(const OnJoystickControlEventArgs& control) {
    // Steering before the start reaches no car.
    if (!recording || playback || !racingStarted || finished) return;
    // The stamp is the frame about to run, which is the meaning FireControls relies on. Playback
    // is left out above because FireControls adds its controls to the recording itself.
    current.controls.push_back({framesEnded, control.normalizedControl.x, control.normalizedControl.y});
}

void RaceReplayModule::Update(const engine::Time& time) {
    auto* race = dynamic_cast<RaceProcedureBase*>(engine.Procedures().Current());
    if (!race) {
        // `recording` stays true after Finish, so a completed race comes through here too once its
        // procedure is left.
        if (recording) Abandon();
        return;
    }
    if (!recording) {
        Begin(*race);
        return;
    }
    // Nothing is added between the finish and the end of the procedure; the recording must stay as
    // Finish left it.
    if (finished) return;
    if (!racingStarted) {
        if (!race->IsRacing()) return;
        // The race's timeline starts with the frame whose step started the cars: the load
        // before it takes more or fewer frames depending on what the garage left pooled.
        racingStarted = true;
        if (!playback) StartGhost(*race);
    }
    if (current.frameDeltas.size() >= RaceReplay::kMaxFrames ||
        current.controls.size() >= RaceReplay::kMaxControls) {
        // Longer than any file the game reads back: this race keeps no replay.
        finished = true;
        ghost.reset();
        return;
    }
    // One time is stored per counted frame, so frameDeltas.size() equals framesEnded when
    // EndOfFrame runs, and the current frame's index is one less.
    current.frameDeltas.push_back(time.UnscaledDeltaTime());
    ++framesEnded;
    EndOfFrame(time, *race);
}

// Resets everything that belongs to one race. The exception count is noted so that Finish and
// Abandon can tell whether an error was logged during this race and not before it.
void RaceReplayModule::Begin(RaceProcedureBase& race) {
    recording = true;
    finished = false;
    racingStarted = false;
    framesEnded = 0;
    ghost.reset();
    ghostTried = false;
    exceptionsAtBegin = engine::Log::ExceptionCount();
    current = RaceReplay{};
    current.gameVersion = RaceDataVersion::kGameVersion;
    current.raceDataHash = RaceDataHash();
    // A race played back from a file is saved already.
    if (playback)
        race.SetRaceSaver(nullptr);
    else
        race.SetRaceSaver(
            [this](const std::string& stem, std::string& error) { return SaveRace(stem, error); });
    if (playback && playback->pending) {
        // The race procedure began its generator from the recorded state.
        playback->pending = false;
        playback->state.started = true;
    }
    current.randomState = RaceRandom::StartState();
    // Without a data system the defaults remain: level 1 and an empty record.
    if (const GameDataSystem* data = GameDataSystem::Get()) {
        current.raceLevel = data->RaceLevel();
        current.saveJson = PersistenceDataCodec::ToJson(data->Data());
    }
}

void RaceReplayModule::EndOfFrame(const engine::Time& time, RaceProcedureBase& race) {
    const uint32_t frame = framesEnded - 1;
    // Frame 0 starts the cars, so race time is still 0 at its end; after three frames of 1/60 s it
    // is 2/60 s. This is scaled game time, whereas frameDeltas holds unscaled time.
    if (frame > 0) current.raceSeconds += time.DeltaTime();
    // Race time must be advanced first, since both the sampling and the ghost's place are looked
    // up by it.
    if (!playback) SampleGhost(race);
    if (ghost) {
        if (const auto* roads = CommonUtility::GetCurrentMatchRaceRoads())
            ghost->Update(current.raceSeconds, *roads);
    }
    // The first checkpoint is taken at the end of frame 29, the next at the end of frame 59.
    if (framesEnded % RaceReplay::kCheckpointFrames == 0) {
        const uint64_t h = PositionHash();
        // Folds the two halves together, so a difference in the upper 32 bits still shows in the
        // stored value.
        const auto checkpoint = static_cast<uint32_t>(h ^ (h >> 32));
        // Appended before the comparison, because CompareCheckpoint takes the last index as the
        // one to compare.
        current.checkpoints.push_back(checkpoint);
        if (playback) CompareCheckpoint(frame, checkpoint);
    }
    // Tested before the recorded frames are counted: in a matching playback the player crosses the
    // line in the last recorded frame, which would otherwise be reported as running out.
    if (race.IsEvaluating()) {
        Finish(race);
        return;
    }
    if (playback) {
        if (framesEnded >= playback->replay.frameDeltas.size()) {
            // A race kept before its end (a bug report, a stuck race) plays as far as it goes.
            if (playback->replay.Finished())
                NoteMismatch("the recorded frames ran out before the player crossed the line", frame);
            playback->state.finished = true;
            playback->state.observed = current;
            finished = true;
            return;
        }
        // Steering for the next frame is fired at the end of this one, matching the stamp it got
        // when recorded.
        FireControls(framesEnded);
    }
}

void RaceReplayModule::FireControls(uint32_t beforeFrame) {
    auto& run = *playback;
    const auto& controls = run.replay.controls;
    // Several controls may share a frame: with stamps 4, 4, 7 and `beforeFrame` 4, two are fired
    // and the third waits. Stamps must be in rising order, as the loop stops at the first later
    // one.
    while (run.nextControl < controls.size() && controls[run.nextControl].frame <= beforeFrame) {
        const auto& c = controls[run.nextControl++];
        current.controls.push_back(c);
        // This module hears the event too, but its handler returns at once during playback.
        engine.Events().FireNow(this, OnJoystickControlEventArgs::Create(glm::vec2(c.x, c.y)));
    }
}

void RaceReplayModule::NoteMismatch(const std::string& what, uint32_t frame) {
    auto& state = playback->state;
    // The first mismatch is kept, since later ones mostly follow from it. Needs a playback to
    // exist.
    if (!state.matched) return;
    state.matched = false;
    float seconds = 0;
    const auto& deltas = playback->replay.frameDeltas;
    for (uint32_t i = 0; i <= frame && i < deltas.size(); ++i) seconds += deltas[i];
    state.mismatch = "the replay no longer matches this game: " + what + " (frame " + std::to_string(frame) +
                     ", " + Seconds(seconds) + " after the start)";
}

void RaceReplayModule::CompareCheckpoint(uint32_t frame, uint32_t checkpoint) {
    const auto& recorded = playback->replay.checkpoints;
    const size_t i = current.checkpoints.size() - 1;
    // Checkpoints past the recorded ones are not compared; a race that runs longer is caught by
    // its frame count.
    if (i < recorded.size() && recorded[i] != checkpoint) NoteMismatch("the cars stand elsewhere", frame);
}

// Each system is optional: if one is missing, its fields keep their defaults, and a place of 0
// then makes the recording count as unfinished.
void RaceReplayModule::Finish(RaceProcedureBase&) {
    finished = true;
    ghost.reset();
    if (const MatchPlaceSystem* places = SystemEntry::Get<MatchPlaceSystem>(SystemID::MatchPlaceSystem)) {
        current.place = places->LocalPlayerPlace();
        current.carCount = places->TotalPlayerCount();
    }
    if (const RaceMatchCoinHandleSystem* coins =
            SystemEntry::Get<RaceMatchCoinHandleSystem>(SystemID::RaceCoinHandleSystem))
        current.reward = coins->AccumulateCoinInRace().str();
    if (const NormalMatchLoadSystem* match = NormalMatchLoadSystem::Get())
        current.roadStyle = match->CurrentRoadStyleIndex();
    if (const auto* roads = CommonUtility::GetCurrentMatchRaceRoads())
        current.raceRoadLength = RoadUtility::CalculateRoadsTotalLength(*roads);
    current.finalHash = PositionHash();
    if (playback) {
        auto& state = playback->state;
        const RaceReplay& want = playback->replay;
        // The index of the frame just ended, used for the place in time given in the message.
        const auto frame = static_cast<uint32_t>(current.frameDeltas.size() - 1);
        if (current.frameDeltas.size() != want.frameDeltas.size())
            NoteMismatch("the player crossed the line at another frame (recorded at frame " +
                             std::to_string(want.frameDeltas.size() - 1) + ")",
                         frame);
        else if (current.finalHash != want.finalHash)
            NoteMismatch("the cars finished elsewhere", frame);
        else if (current.place != want.place || current.reward != want.reward)
            NoteMismatch("another place or reward", frame);
        state.finished = true;
        state.observed = current;
        // Playback stops here, so a replayed race replaces neither the last race nor the best one.
        return;
    }
    lastRace = current;
    KeepIfBest();
    if (engine::Log::ExceptionCount() > exceptionsAtBegin) AttachForBugReport();
}

void RaceReplayModule::Abandon() {
    // A race left before the line (a failed load, the game closing) keeps no record, except for
    // a bug report when something went wrong in it.
    if (!playback && !finished && engine::Log::ExceptionCount() > exceptionsAtBegin) AttachForBugReport();
    // A replay that is still pending belongs to a race yet to begin, so the end of this one must
    // not close it.
    if (playback && !playback->pending && !playback->state.finished) {
        NoteMismatch("the race ended before the player crossed the line", framesEnded);
        playback->state.finished = true;
        playback->state.observed = current;
    }
    // Lets Update call Begin for the next race procedure.
    recording = false;
    ghost.reset();
}

void RaceReplayModule::StartGhost(RaceProcedureBase& race) {
    // One try per race, whether or not it yields a ghost.
    if (ghostTried) return;
    ghostTried = true;
    const GameDataSystem* data = GameDataSystem::Get();
    const NormalMatchLoadSystem* match = NormalMatchLoadSystem::Get();
    CarEntity* car = race.LocalPlayerCar();
    auto* scenes = engine.Get<engine::SceneManager>();
    if (!data || !data->GhostEnable() || !match || !car || !scenes) return;
    auto* loader = car->GetComponent<CarModelLoader>(EntityComponentID::CarModelLoader);
    if (!loader || !loader->LoadedModelEntity() || !loader->LoadedModelEntity()->CachedTransform()) return;
    const std::string file = BestRaceFile(match->CurrentRoadStyleIndex());
    std::error_code ec;
    // No file is the normal case before a best race exists, so it passes silently; a file that
    // exists but cannot be read is logged below.
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    RaceReplay best;
    std::string error;
    if (!ReadFile(file, best, error)) {
        engine::Log::Warning("replay: no ghost from " + file + ": " + error);
        return;
    }
    // A ghost of an older race code would drive a line this game's cars cannot; it still shows
    // the time to beat, so it is kept.
    ghost = std::make_unique<GhostCar>(std::move(best), scenes->WorldRoot(),
                                       *loader->LoadedModelEntity()->CachedTransform());
}

// A sample is due when race time reaches its index times 0.1 s: with 12 stored, the next is due at
// 1.2 s. One call adds at most one sample, so after a long frame the following frames catch up.
void RaceReplayModule::SampleGhost(RaceProcedureBase& race) {
    const auto next = static_cast<float>(current.ghost.size()) * RaceReplay::kGhostStepSeconds;
    if (current.raceSeconds < next || current.ghost.size() >= RaceReplay::kMaxGhostSamples) return;
    CarEntity* car = race.LocalPlayerCar();
    const auto* roads = CommonUtility::GetCurrentMatchRaceRoads();
    const RoadDetector* detector =
        car ? car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector) : nullptr;
    // If the car's place cannot be found, the last sample is repeated. Skipping it would shift all
    // later ones, because GhostCar derives the index from the time.
    RaceReplay::GhostSample sample = current.ghost.empty() ? RaceReplay::GhostSample{} : current.ghost.back();
    float distance = 0;
    if (roads && detector && RoadUtility::TryCalculateDistanceBetweenCarAndStart(car, *roads, distance)) {
        sample.distance = distance;
        sample.lateral = detector->LocalPositionInRoadSection().x;
    }
    current.ghost.push_back(sample);
}

void RaceReplayModule::KeepIfBest() {
    // The first race's road is cut short ahead of a well-placed player: its time beats every
    // full race, so it never stands as the best one.
    const std::string file = BestRaceFile(current.roadStyle);
    // Fewer than two samples cannot be blended, so GhostCar would not show such a race.
    if (file.empty() || current.ghost.size() < 2 || current.raceLevel <= 1) return;
    auto known = bestSeconds.find(current.roadStyle);
    // The best time is read from disk once per road style and remembered afterwards.
    if (known == bestSeconds.end()) {
        RaceReplay old;
        std::string error;
        std::error_code ec;
        const bool have = std::filesystem::exists(file, ec) && ReadFile(file, old, error);
        // Zero stands for no known best. A file that cannot be read counts the same, so this race
        // may replace it.
        known = bestSeconds.emplace(current.roadStyle, have ? old.raceSeconds : 0.0f).first;
    }
    // An equal time keeps the older race.
    if (known->second > 0 && known->second <= current.raceSeconds) return;
    std::string error;
    if (!WriteFile(file, current, error)) {
        engine::Log::Warning("replay: the best race was not kept: " + error);
        return;
    }
    // Updated after the write has succeeded; after a failure the old time stands and the next good
    // race tries again.
    known->second = current.raceSeconds;
    engine::Log::Info("replay: best race on road style " + std::to_string(current.roadStyle) + " (" +
                      Seconds(current.raceSeconds) + ") kept as " + file);
}

void RaceReplayModule::AttachForBugReport() {
    std::string error;
    // Both callers run while `recording` is still true, so SaveRace takes the current race, even a
    // partial one.
    const std::string path = SaveRace("error-level-" + std::to_string(current.raceLevel), error);
    if (path.empty())
        engine::Log::Warning("replay: the race with an error was not kept: " + error);
    else
        engine::Log::Info("replay: an error was logged in this race; attach " + path + " to the bug report");
}

// Saves the race in progress, or the last finished one when none is running. Returns the path, or
// an empty string with `error` set.
std::string RaceReplayModule::SaveRace(const std::string& stem, std::string& error) const {
    const RaceReplay* race = recording ? &current : LastRace();
    if (!race) {
        error = "no race has been recorded yet";
        return {};
    }
    const std::string folder = ReplayFolder();
    if (folder.empty()) {
        error = "this run has no data folder";
        return {};
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::path(folder) / (stem + ".replay");
    // Looks for an unused name: if race.replay and race-2.replay exist, the file becomes
    // race-3.replay.
    for (int n = 2; fs::exists(path, ec) && n < 1000; ++n)
        path = fs::path(folder) / (stem + "-" + std::to_string(n) + ".replay");
    if (!WriteFile(path.string(), *race, error)) return {};
    return path.string();
}

bool RaceReplayModule::ReadFile(const std::string& path, RaceReplay& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": no such replay file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    // The size is checked before reading, so an oversized file is not loaded into memory.
    if (ec || size > RaceReplay::kMaxFileBytes) {
        error = path + ": " + (ec ? ec.message() : "larger than a replay can be");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that could not be opened has failed without reaching the end, which tells it apart
    // from an ordinary end of file.
    if (!in && !in.eof()) {
        error = path + ": cannot be read";
        return false;
    }
    std::string why;
    if (!RaceReplay::Decode(bytes, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

bool RaceReplayModule::WriteFile(const std::string& path, const RaceReplay& replay, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that cannot be made is not reported here; opening the temporary file then fails and
    // gives the error.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::vector<uint8_t> bytes = replay.Encode();
    // Whole or not at all: a half-written best race would cost the ghost.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings a full disk or an unopened file to light now, before the old replay is
        // replaced.
        if (!out.flush()) {
            error = temp + ": cannot be written";
            fs::remove(temp, ec);
            return false;
        }
    }
    // The block above has closed the stream, which some systems require before a rename. The
    // temporary file lies in the same folder, so the rename does not cross file systems.
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is built before the clean-up, which overwrites `ec`.
        error = path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace game
