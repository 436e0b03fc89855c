#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One race as recorded: what it started from (the generator state, the player's record, the
// version of the race's data), the frame time of every frame and the steering the player gave
// between frames, then position checkpoints, the player's track for a ghost, and the result.
// Plain data with its own compact file form; nothing here needs the engine.
struct RaceReplay {
    static constexpr uint16_t kFormat = 1;
    // Largest file the reader takes: a ten-minute race is far below it.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr uint32_t kMaxFrames = 600u * 240u;
    static constexpr uint32_t kMaxControls = kMaxFrames * 8;
    static constexpr uint32_t kMaxGhostSamples = 600 * 10 + 16;
    // Frames between two position checkpoints.
    static constexpr uint32_t kCheckpointFrames = 30;
    // Race seconds between two ghost samples.
    static constexpr float kGhostStepSeconds = 0.1f;

    // A steering value the pad fired before frame `frame` (counted from the frame that started the
    // cars, which is frame 0).
    struct Control {
        uint32_t frame = 0;
        float x = 0, y = 0;
        bool operator==(const Control& o) const { return frame == o.frame && x == o.x && y == o.y; }
    };
    // Where the player's car was, every kGhostStepSeconds of race time.
    struct GhostSample {
        float distance = 0;  // metres along the race road from its start
        float lateral = 0;   // metres right of the centre line
    };

    uint64_t raceDataHash = 0;
    std::string gameVersion;
    std::array<uint32_t, 4> randomState{};  // the race's own generator as the race procedure began
    int raceLevel = 1;
    int roadStyle = 0;
    std::string saveJson;  // the player's record the moment the race began

    std::vector<float> frameDeltas;  // unscaled seconds, as handed to each frame from the start
    std::vector<Control> controls;   // in firing order
    std::vector<uint32_t> checkpoints;
    std::vector<GhostSample> ghost;
    float raceRoadLength = 0;

    // The result, taken at the end of the frame the player crossed the line in.
    int place = 0;
    int carCount = 0;
    float raceSeconds = 0;  // game seconds from the start signal to the line
    std::string reward;     // race coins, decimal
    uint64_t finalHash = 0;

    // Whether the recording reached the line (a race kept for a bug report may not have).
    bool Finished() const { return place > 0; }

    std::vector<uint8_t> Encode() const;
    // False with a one-line reason when the bytes are not a whole replay this game can read.
    static bool Decode(const std::vector<uint8_t>& bytes, RaceReplay& out, std::string& error);
};

// FNV-1a, for the position and data hashes.
class Fnv64 {
public:
    void Add(const void* data, size_t size);
    void AddFloat(float value);
    void AddInt(int64_t value);
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

}  // namespace game
