#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Module.h"
#include "engine/events/Subscription.h"
#include "game/flow/replay/RaceReplay.h"

namespace engine {
class Engine;
class Time;

}  // namespace engine

namespace game {

class OnJoystickControlEventArgs;
class GhostCar;
class RaceProcedureBase;

// Records every race, and plays a recorded one back. It runs at the very end of each frame, so
// what it does falls between two frames, exactly where the window, the bots and the tests feed
// input: the state the race's own generator began with (RaceRandom), then from the frame that
// started the cars, per frame its time and the steering fired before the next one, a position
// checkpoint every kCheckpointFrames frames and the result once the player crossed the line.
// The load before the start is not on the timeline: it draws only from the race's generator, so
// it builds the same race in however many frames it takes.
//
// The window's frame time varies, so the race does not run at a fixed step there; the record
// keeps every frame's time instead (runs of equal times cost a few bytes) and playback hands the
// same times to the same frames. A fixed-step accumulator would have drawn some frames twice and
// hidden the real frame rate from the device check.
//
// Live it also keeps the fastest race per road style ("replays/best-<style>.replay" in the data
// folder), drives that race's ghost in the next race on the style, and writes the replay of a
// race in which an exception was logged ("replays/error-level-<N>.replay") for a bug report.
class RaceReplayModule final : public engine::Module {
public:
    RaceReplayModule(engine::Engine& engine, std::string assetRoot, std::string dataDir);
    ~RaceReplayModule() override;
    RaceReplayModule(const RaceReplayModule&) = delete;
    RaceReplayModule& operator=(const RaceReplayModule&) = delete;

    // The running engine's, or null.
    static RaceReplayModule* Current();

    void Update(const engine::Time& time) override;
    void Shutdown() override;

    // --- playback
    // The next race the game enters plays `replay` instead of listening to the player.
    void Play(RaceReplay replay);
    // The time to hand to the next frame while a replay plays; `fallback` before and after.
    float NextFrameDelta(float fallback) const;
    struct Playback {
        bool started = false;
        bool finished = false;  // the player crossed the line, or the recorded frames ran out
        bool matched = true;
        std::string mismatch;  // where and how it first differed
        RaceReplay observed;   // what this game did with the recorded input
    };
    const Playback* PlaybackState() const { return playback ? &playback->state : nullptr; }
    // Whether a replay's recorded race data is this game's; the reason when it is not.
    bool Matches(const RaceReplay& replay, std::string& reason) const;

    // --- live records
    // The last race that reached the line, or null.
    const RaceReplay* LastRace() const { return lastRace ? &*lastRace : nullptr; }
    bool RaceUnderWay() const { return recording; }
    // Writes the race under way, else the last finished one, into the replay folder as
    // "<stem>.replay" (numbered when taken). The path written, or empty with `error`.
    std::string SaveRace(const std::string& stem, std::string& error) const;
    std::string ReplayFolder() const;
    std::string BestRaceFile(int roadStyle) const;
    uint64_t RaceDataHash() const;
    // A position hash of every car of the match, for checkpoints and the result.
    static uint64_t PositionHash();
    // Reads a replay file (size-capped); false with a one-line reason.
    static bool ReadFile(const std::string& path, RaceReplay& out, std::string& error);
    static bool WriteFile(const std::string& path, const RaceReplay& replay, std::string& error);

private:
    void Begin(RaceProcedureBase& race);
    void EndOfFrame(const engine::Time& time, RaceProcedureBase& race);
    void Finish(RaceProcedureBase& race);
    void Abandon();
    void CompareCheckpoint(uint32_t frame, uint32_t checkpoint);
    void NoteMismatch(const std::string& what, uint32_t frame);
    void FireControls(uint32_t beforeFrame);
    void SampleGhost(RaceProcedureBase& race);
    void StartGhost(RaceProcedureBase& race);
    void KeepIfBest();
    void AttachForBugReport();
    void OnJoystickControl(const OnJoystickControlEventArgs& control);

    engine::Engine& engine;
    std::string assetRoot;
    std::string dataDir;

    bool recording = false;  // a race procedure is current and being recorded (or played)
    RaceReplay current;
    uint32_t framesEnded = 0;
    bool racingStarted = false;
    bool finished = false;
    int exceptionsAtBegin = 0;
    std::optional<RaceReplay> lastRace;
    std::map<int, float> bestSeconds;  // road style -> fastest race kept, once looked up

    struct PlaybackRun {
        RaceReplay replay;
        Playback state;
        size_t nextControl = 0;
        bool pending = true;  // waiting for the race to begin
    };
    std::unique_ptr<PlaybackRun> playback;

    std::unique_ptr<GhostCar> ghost;
    bool ghostTried = false;
    engine::Subscription joystick;
};

}  // namespace game
