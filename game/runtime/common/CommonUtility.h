#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/tween/TweenHandle.h"
#include "game/runtime/events/CarSource.h"
#include "game/runtime/events/GraphicQuality.h"

namespace engine {
class Random;
class RectTransform;
}  // namespace engine

namespace game {

class CarEntity;
class RaceCameraEntity;
class RoadEntity;

// Number of named values of an enumeration: specialise for an enum, or give it a last `Count`.
template <class E>
struct EnumEntryCount {
    static constexpr int value = -1;
};
template <>
struct EnumEntryCount<CarSource> {
    static constexpr int value = 4;
};
template <>
struct EnumEntryCount<GraphicQuality> {
    static constexpr int value = 3;
};

// Small shared helpers: screen shape, the current race's objects, place suffixes, shuffles,
// the global routine host and waiting for animations.
class CommonUtility {
public:
    // True when a uniform random value in [0, 1] is above 0.5.
    static bool RandomBoolean();
    // Wider than 9:16 portrait (tablets).
    static bool IsWidthLayout();
    // The safe area is smaller than the screen in width or height.
    static bool ScreenHaveNotch();

    // Shuffles list[startShuffleIndex..] in place; earlier elements keep their places.
    template <class T>
    static void ShuffleArray(std::vector<T>& list, int startShuffleIndex) {
        ShuffleArray(list, startShuffleIndex, GameRandom());
    }
    // The same, drawing from `random` (the race's rules draw from the race's own generator).
    template <class T>
    static void ShuffleArray(std::vector<T>& list, int startShuffleIndex, engine::Random& random) {
        const int count = static_cast<int>(list.size());
        if (count <= 1 || startShuffleIndex >= count) return;
        // A negative start would index before the list: shuffle all of it instead.
        for (int i = startShuffleIndex < 0 ? 0 : startShuffleIndex; i < count; ++i) {
            const int j = RandomIndex(random, i, count);
            if (i != j) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // The current race's objects; null outside a race.
    static CarEntity* CurrentRaceLocalPlayerCar();
    static RaceCameraEntity* CurrentRaceCamera();
    static const std::vector<RoadEntity*>* GetCurrentMatchAllRoads();
    static const std::vector<RoadEntity*>* GetCurrentMatchRaceRoads();
    static const std::vector<CarEntity*>* GetCurrentMatchAis();

    // Puts an interface rectangle back into the canvas plane (its node's z to 0).
    static void ResetZ(engine::RectTransform& rect);

    // "st", "nd", "rd" for 1 to 3, "th" for everything else.
    static std::string GetPlaceSuffix(int place);
    // The race result form is open or opening.
    static bool IsCurrentRaceEvaluation();
    // The garage procedure is the current one.
    static bool IsAtMergeScene();
    // GameDataSystem is there and one of the usable garage slots is empty.
    static bool ThereIsEmptyCarSlot();

    template <class E>
    static constexpr int GetEnumEntryCount() {
        if constexpr (EnumEntryCount<E>::value >= 0)
            return EnumEntryCount<E>::value;
        else
            return static_cast<int>(E::Count);
    }

    // Unix time in whole seconds (universal time), from the system clock unless a clock is set.
    static int64_t NowUtcTimeStamp();
    // Replaces the clock (tests, deterministic headless runs); an empty function restores it.
    static void SetUtcClock(std::function<int64_t()> clock);

    // Runs a routine on the engine's routine host, independent of whoever started it; returns
    // its id for StopRoutine. An empty routine is ignored (id 0).
    static int StartRoutine(engine::Task<> routine);
    // Stops a started routine; 0 or an id that already ended is ignored.
    static void StopRoutine(int routineId);

    // Waits until the animation completes or is killed; no wait when it already ended.
    static engine::Task<> WaitForAnimation(engine::TweenHandle animation);

private:
    static engine::Random& GameRandom();
    static int RandomIndex(engine::Random& random, int min, int maxExclusive);
};

}  // namespace game
