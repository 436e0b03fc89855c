#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Module.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Engine;
class Time;
class TweenCore;

// Plays every value animation of the run, once per frame in the Tweens phase. A tween made
// during a frame first moves in the next one. Tweens read and write their value through a
// getter and a setter, so any property can be animated; the start value is read when the
// tween starts playing (after its delay).
class TweenManager final : public Module {
public:
    explicit TweenManager(const Time& time);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running engine, for the node and widget tween shortcuts; throws when
    // the host installed none.
    static TweenManager& Current();
    // The manager of the running engine, or null.
    static TweenManager* Find();

    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration);
    TweenHandle To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
                   float duration);
    TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
                   float duration);
    // Colours and other four-component values.
    TweenHandle To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
                   float duration);
    // Shortest-arc rotation.
    TweenHandle To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat end,
                   float duration);

    // Kicks the value by `punch` and swings it back to where it started: `vibrato` swings over
    // the duration; elasticity 0..1 is how far the swings go past the start on the other side.
    TweenHandle Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                      glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Shakes the value around its start: up to `strength` away on each axis, `vibrato` moves per
    // second, each move turning up to `randomness` degrees off straight back; it fades out and
    // ends on the start value.
    TweenHandle Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                      float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
    // Moves along cubic Bezier segments from the value at start: points come in threes
    // (control 1, control 2, end) per segment; speed is even along the whole path.
    TweenHandle CubicBezier(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                            std::vector<glm::vec3> points, float duration);

    TweenSequence Sequence();
    // Calls back after a delay (a tween of nothing).
    TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // Kills the tweens (not those inside sequences) made with that target; returns how many.
    int KillByTarget(const void* target, bool complete = false);
    int CompleteByTarget(const void* target);
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);
    int ActiveCount() const;

    void Update(const Time& time) override;
    void Shutdown() override;

    // For handles: the living tween of an id (nested ones included), or null.
    TweenCore* Lookup(uint32_t id) const;
    // Hands a fresh tween to a sequence; false when it is not one that may be nested.
    std::unique_ptr<TweenCore> TakeForSequence(uint32_t id);
    void Kill(TweenCore& core, bool complete);
    void Complete(TweenCore& core);

private:
    TweenHandle Adopt(std::unique_ptr<TweenCore> core);
    template <class T>
    TweenHandle ValueTo(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                        T (*mix)(const T&, const T&, float));
    void Forget(TweenCore& core);
    void Sweep();

    const Time& time;
    std::vector<std::unique_ptr<TweenCore>> tweens;  // top level, in creation order
    std::unordered_map<uint32_t, TweenCore*> byId;
    int busy = 0;  // walks of the list and callbacks in progress: sweeping waits for them
    struct BusyScope {
        explicit BusyScope(TweenManager& manager) : manager(manager) { ++manager.busy; }
        ~BusyScope();
        TweenManager& manager;
    };
};

}  // namespace engine
