#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/Task.h"
#include "engine/tween/EasingFunction.h"

namespace engine {

class AnimationCurve;
class TweenCore;

// How a looping tween starts its next round: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// A co_await on a tween: resumes the routine when the tween completes or is killed, inside that
// call. Stopping the routine while it waits simply unregisters it.
class TweenAwaiter {
public:
    explicit TweenAwaiter(uint32_t tweenId) : tweenId(tweenId) {}
    TweenAwaiter(const TweenAwaiter&) = delete;
    TweenAwaiter& operator=(const TweenAwaiter&) = delete;
    ~TweenAwaiter();

    bool await_ready() const;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}

private:
    friend class TweenCore;
    void Suspend(std::coroutine_handle<> h, detail::PromiseBase* waiting);
    uint32_t tweenId;
    TweenCore* core = nullptr;  // set while registered
    std::coroutine_handle<> handle;
    detail::PromiseBase* promise = nullptr;
};

// Names one tween by id. Safe to keep and use after the tween ended: every call on a finished
// or killed tween does nothing and queries answer as for "no tween". Setters return the handle
// so a tween reads as one chain:
//   TweenManager::Current().To(get, set, 1.0f, 0.3f).SetEase(EasingFunction::Ease::EaseOutBack);
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint32_t id) : id(id) {}

    uint32_t Id() const { return id; }
    // True until the tween completes or is killed.
    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused, and past its delay
    explicit operator bool() const { return IsActive(); }

    // Seconds of one round, or of every round when includeLoops (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;  // seconds played, delay included
    const void* Target() const;

    TweenHandle& SetEase(EasingFunction::Ease ease);
    TweenHandle& SetEase(const AnimationCurve& curve);  // the curve maps progress 0..1 to fraction
    TweenHandle& SetEase(std::function<float(float)> curve);
    TweenHandle& SetDelay(float seconds);
    // loops: rounds to play, -1 for endless.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time instead of game time: interface animations keep their pace in slow motion.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // Any pointer that names what the tween animates, for TweenManager::KillByTarget.
    TweenHandle& SetTarget(const void* target);
    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops the tween where it is (or, with complete, at its end firing its completion first);
    // the on-kill callback runs either way.
    void Kill(bool complete = false);
    // Jumps to the end, fires the completion, and ends the tween.
    void Complete();

    TweenAwaiter operator co_await() const { return TweenAwaiter(id); }

protected:
    TweenCore* Core() const;
    uint32_t id = 0;
};

}  // namespace engine
