#pragma once

#include <string>

#include "game/flow/replay/RaceReplay.h"
#include "game/runtime/common/GameOptions.h"

namespace engine {
class Engine;
}

namespace game {

// Plays one replay file in a game of its own: reads and checks the file, gives the game a fresh
// data folder holding the player's record as the race began (the player's own save is never
// read or written), takes the game from its launch into that race, and tells how it went.
class ReplayPlayback {
public:
    // Longest the launch and the garage may take to reach the race, in frames.
    static constexpr int kMaxFramesToRace = 60 * 60;

    ReplayPlayback() = default;
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // False with a one-line reason: unreadable, not a replay, damaged, or from another race.
    bool Load(const std::string& file, const std::string& assetRoot, std::string& error);
    // `base` with the replay's own data folder (made here) and a plain save.
    GameOptions Options(GameOptions base, std::string& error);
    // After the game has started on those options.
    void Attach(engine::Engine& engine);
    // Before each frame: enters the race once the garage is up.
    void BeforeFrame();
    // The time to hand to the next frame.
    float FrameDelta(float fallback) const;
    // The race ended, or it never came.
    bool Done() const;
    bool Matched() const;
    // One line, "replay: FILE key=value ...", and the reason when it did not match.
    std::string ResultLine() const;
    const RaceReplay& Recorded() const { return recorded; }

private:
    std::string file;
    RaceReplay recorded;
    std::string folder;
    engine::Engine* engine = nullptr;
    int framesBeforeRace = 0;
    bool askedForRace = false;
};

}  // namespace game
