#pragma once

namespace engine {

// Frame time of the run. Scaled time follows the global time scale (slow motion); unscaled
// time is real time, for interface animations that must not slow down.
class Time {
public:
    // Longest step a single frame may take, so a stall does not tunnel the simulation.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double TimeSinceStart() const { return time; }
    double UnscaledTimeSinceStart() const { return unscaledTime; }
    float TimeScale() const { return held ? heldScale : timeScale; }
    // While a hold lasts the scale stays pinned; other writers' values apply once it is released.
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    void HoldTimeScale(float scale) {
        held = true;
        heldScale = scale < 0 ? 0 : scale;
    }
    void ReleaseTimeScale() { held = false; }
    bool TimeScaleHeld() const { return held; }
    long FrameCount() const { return frameCount; }

    void Advance(float realDelta) {
        if (realDelta < 0) realDelta = 0;
        if (realDelta > kMaximumDeltaTime) realDelta = kMaximumDeltaTime;
        unscaledDeltaTime = realDelta;
        deltaTime = realDelta * TimeScale();
        unscaledTime += unscaledDeltaTime;
        time += deltaTime;
        ++frameCount;
    }

private:
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float heldScale = 1;
    bool held = false;
    long frameCount = 0;
};

}  // namespace engine
