/*
 * Switches draws between one shared race stream and the engine's generator. Begin seeds and starts
 * the stream; End only clears the flag, so StartState still answers afterwards and can feed
 * PlayNext.
 */
#include "game/runtime/common/RaceRandom.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace game {
namespace {

struct Stream {
    engine::Random random;
    bool running = false;
    std::array<uint32_t, 4> start{};
    std::optional<std::array<uint32_t, 4>> next;
};

Stream& The() {
    static Stream stream;
    return stream;
}

}  // namespace

engine::Random& RaceRandom::Get() {
    Stream& s = The();
    return s.running ? s.random : engine::Engine::Current().GetRandom();
}

bool RaceRandom::Running() { return The().running; }

void RaceRandom::Begin() {
    Stream& s = The();
    if (s.next) {
        s.random.SetState(*s.next);
        // Used up here, so a handed-in state serves one race only.
        s.next.reset();
    } else {
        engine::Random& game = engine::Engine::Current().GetRandom();
        // Drawn in its own statement to fix the order: draws 1 then 2 give seed 0x100000002.
        const uint64_t high = game.NextUInt();
        s.random.SetSeed(high << 32 | game.NextUInt());
    }
    s.start = s.random.State();
    s.running = true;
}

void RaceRandom::End() { The().running = false; }

std::array<uint32_t, 4> RaceRandom::StartState() { return The().start; }

void RaceRandom::PlayNext(const std::array<uint32_t, 4>& state) { The().next = state; }

void RaceRandom::CancelPlay() { The().next.reset(); }

}  // namespace game
