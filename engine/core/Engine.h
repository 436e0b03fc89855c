#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Random.h"
#include "engine/core/ReferencePool.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/Time.h"

namespace engine {

class EventBus;
class ProcedureManager;

// The running engine: the frame loop and the modules it ticks. One exists at a time and is
// reachable through Current(); tests make their own.
class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // One frame: advance time by realDelta seconds (scaled by the time scale), then tick every
    // module in phase order.
    void Frame(float realDelta);
    // Runs frames of a fixed step until `seconds` of real time have passed.
    void RunFor(float seconds, float step = 1.0f / 60.0f);
    // Tells every module the run ends (reverse order of addition). Idempotent.
    void Shutdown();
    bool IsShutDown() const { return shutDown; }

    // Frames that may follow each other without waiting for the display's beat (a window host
    // honours it): the launch's steps each take a frame, and nothing but black is shown until the
    // loading screen is up. Lapses by itself after kUncappedSeconds of real time.
    void SetUncappedFrames(bool value) {
        uncappedUntil = value ? time.UnscaledTimeSinceStart() + kUncappedSeconds : -1.0;
    }
    bool UncappedFrames() const { return time.UnscaledTimeSinceStart() < uncappedUntil; }
    static constexpr double kUncappedSeconds = 5.0;

    Time& GetTime() { return time; }
    Random& GetRandom() { return random; }
    ReferencePool& Pool() { return pool; }
    RoutineHost& Routines() { return routines; }
    EventBus& Events() { return *events; }
    ProcedureManager& Procedures() { return *procedures; }

    // Adds a module the engine owns and ticks in the given phase; modules of one phase run in
    // the order they were added.
    template <class T, class... Args>
    T& AddModule(FramePhase phase, Args&&... args) {
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *module;
        Insert(ModuleKey<T>(), phase, std::move(module));
        return ref;
    }
    // Same, for a module made elsewhere (a backend chosen at start).
    template <class T>
    T& AddModule(FramePhase phase, std::unique_ptr<T> module) {
        T& ref = *module;
        Insert(ModuleKey<T>(), phase, std::move(module));
        return ref;
    }
    // The module registered under type T, or null.
    template <class T>
    T* Get() const {
        return static_cast<T*>(Find(ModuleKey<T>()));
    }
    // The module registered under type T; throws when the host did not install it.
    template <class T>
    T& Require() const {
        if (T* module = Get<T>()) return *module;
        MissingModule();
    }

private:
    template <class T>
    static int ModuleKey() {
        static const int key = nextModuleKey++;
        return key;
    }
    void Insert(int key, FramePhase phase, std::unique_ptr<Module> module);
    [[noreturn]] static void MissingModule();
    Module* Find(int key) const;

    struct Entry {
        int key;
        int added;  // order of addition, for shutdown and destruction
        FramePhase phase;
        std::unique_ptr<Module> module;
    };
    static inline int nextModuleKey = 1;

    Time time;
    Random random;
    ReferencePool pool;
    RoutineHost routines;
    std::vector<Entry> modules;  // sorted by phase, stable
    std::vector<Module*> frameOrder;
    EventBus* events = nullptr;
    ProcedureManager* procedures = nullptr;
    int addedCount = 0;
    bool shutDown = false;
    double uncappedUntil = -1.0;
};

}  // namespace engine
