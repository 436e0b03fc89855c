#pragma once

// Inside of the tween module; code outside engine/tween uses TweenHandle and TweenManager.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/EasingFunction.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Seconds from the start to the end of the last round, delay included.
    double FullDuration() const;
    bool Infinite() const { return loops < 0; }
    float Progress(float fraction) const;  // eased

    // Shows the tween at pos seconds from its start (delay included). Returns true when pos is at
    // or past the end of the last round.
    bool Goto(double pos);
    // Back before the start, as a restarting sequence needs its items.
    virtual void Rewind();

    void FireStart();
    void FireComplete();
    // Ends the tween for good: on-kill callback, then the routines waiting on it.
    void FireKill();
    void ResumeWaiters();
    void AddWaiter(TweenAwaiter* w);
    void RemoveWaiter(TweenAwaiter* w);
    virtual void ForEachNested(const std::function<void(TweenCore&)>&) {}

    uint32_t id = 0;
    const void* target = nullptr;
    float delay = 0;
    float duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    EasingFunction::Ease ease = EasingFunction::Ease::EaseOutQuad;
    std::function<float(float)> curve;
    bool ignoreTimeScale = false;
    bool paused = false;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    double elapsed = 0;
    long createdFrame = 0;
    int iteration = -1;
    bool started = false;
    bool killed = false;
    bool completedOnce = false;
    bool nested = false;  // driven by a sequence

protected:
    // Shows the tween at t seconds into one round (0..duration, already turned for yo-yo rounds).
    virtual void Render(float t, bool backwards) = 0;
    // Captures start values the first time the tween plays.
    virtual void Begin() {}
    // A new round begins; restart is true when it starts over rather than turning back.
    virtual void OnNewRound(bool /*restart*/) {}

private:
    void RenderRound(int round, float local);
    std::vector<TweenAwaiter*> waiters;
};

// A value moved from its value at start to an end value.
template <class T>
class ValueTween final : public TweenCore {
public:
    using Mix = T (*)(const T& a, const T& b, float f);
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, Mix mix)
        : getter(std::move(getter)), setter(std::move(setter)), end(end), mix(mix) {}

protected:
    void Begin() override { start = getter(); }
    void Render(float t, bool) override {
        const float f = duration > 0 ? Progress(t / duration) : 1.0f;
        setter(mix(start, end, f));
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end;
    Mix mix;
};

// A value offset from its value at start by a function of the eased progress (punch, shake,
// paths); the offset of progress 1 should be where the tween ends.
template <class T>
class OffsetTween final : public TweenCore {
public:
    OffsetTween(std::function<T()> getter, std::function<void(T)> setter,
                std::function<T(const T&, float)> at)
        : getter(std::move(getter)), setter(std::move(setter)), at(std::move(at)) {}

protected:
    void Begin() override { start = getter(); }
    void Render(float t, bool) override {
        const float f = duration > 0 ? Progress(t / duration) : 1.0f;
        setter(at(start, f));
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    std::function<T(const T&, float)> at;
    T start{};
};

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::unique_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        double lastLocal = -1;
        bool completed = false;
    };

    SequenceCore() { ease = EasingFunction::Ease::Linear; }
    void Add(double at, std::unique_ptr<TweenCore> tween, std::function<void()> callback);
    void Shift(double seconds);
    void ForEachNested(const std::function<void(TweenCore&)>& fn) override;

    double length = 0;           // end of the timeline
    double lastAppendStart = 0;  // where Join places its item

protected:
    void Render(float t, bool backwards) override;
    void OnNewRound(bool restart) override;
    void Rewind() override;

private:
    std::vector<Item> items;  // sorted by start, stable
    double lastTime = -1;
};

}  // namespace engine
