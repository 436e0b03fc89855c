#pragma once

#include <coroutine>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class Time;

// A suspended routine waiting for a condition. Lives in the coroutine frame; leaving the frame
// (the routine finished or was stopped) unregisters it.
class Waiter {
public:
    Waiter() = default;
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    virtual ~Waiter();

    bool await_ready() { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm();
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}

    virtual bool Ready() = 0;

protected:
    // The wait begins: note the frame or time it counts from.
    virtual void Arm() {}
    void Suspend(std::coroutine_handle<> h, detail::PromiseBase* promise);

private:
    friend class RoutineHost;
    std::coroutine_handle<> handle;
    detail::PromiseBase* promise = nullptr;
    RoutineHost* host = nullptr;
};

// Resumes waiting routines once per frame and owns the routines started on their own.
class RoutineHost {
public:
    explicit RoutineHost(const Time& time) : time(time) {}
    ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    // Lets the task run on its own; returns an id for Stop (0 when it already finished).
    int Start(Task<> task, std::string name = {});
    // Stops a running routine; an unknown id (finished, stopped, 0) is ignored. A routine that
    // stops itself (say, through a procedure change it set off) runs on to its next wait and
    // ends there.
    void Stop(int id);
    bool IsRunning(int id) const { return running.count(id) != 0; }
    int RunningCount() const { return static_cast<int>(running.size()); }
    void StopAll();

    // Resumes every routine whose wait is over. Waits that begin during the tick count from the
    // next one, so "next frame" always means the next frame.
    void Tick();
    // Resumes one suspended coroutine (whoever ends a wait: the tick, a tween); promise is the
    // task that waits, or null. Stops asked for meanwhile take effect once it has suspended.
    void Resume(std::coroutine_handle<> h, detail::PromiseBase* promise);

    const Time& Clock() const { return time; }

    void Register(Waiter* w);
    void Unregister(Waiter* w);

private:
    friend struct detail::PromiseBase;
    void OnHostedFinished(int id, const std::exception_ptr& e);
    bool IsExecuting(int id) const;
    void DestroyStopped();

    struct Routine {
        std::coroutine_handle<> handle;
        std::string name;
    };
    struct Stopped {
        int id;
        std::coroutine_handle<> handle;
    };
    const Time& time;
    std::vector<Waiter*> waiters;
    std::map<int, Routine> running;  // by id: StopAll ends them oldest first, on every run
    // Routines on the call stack right now (outermost first), and those stopped while on it.
    std::vector<int> executing;
    std::vector<Stopped> stopped;
    int nextId = 1;
};

// --- awaitables (each uses the current engine's routine host) ---

// Resumes in the next frame.
struct NextFrame : Waiter {
    long frame = 0;
    bool Ready() override;

protected:
    void Arm() override;
};

// Resumes once this much time has passed (at least one frame later): scaled game time, or
// real time when `real`.
struct TimedWait : Waiter {
    TimedWait(float seconds, bool real) : seconds(seconds), real(real) {}
    float seconds;
    bool real;
    double until = 0;
    bool Ready() override;

protected:
    void Arm() override;
    double Now() const;
};

// Resumes once this much scaled game time has passed.
struct WaitSeconds : TimedWait {
    explicit WaitSeconds(float seconds) : TimedWait(seconds, false) {}
};

// Resumes once this much real (unscaled) time has passed.
struct WaitRealSeconds : TimedWait {
    explicit WaitRealSeconds(float seconds) : TimedWait(seconds, true) {}
};

// Resumes when the condition holds; does not wait at all when it already holds.
// Name a capturing lambda before awaiting: GCC 12 frees a closure written inside a co_await
// expression twice (scripts/check-coroutines catches it).
struct WaitUntil : Waiter {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() { return condition(); }
    bool Ready() override { return condition(); }
};

// Waits for several tasks at once.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace engine
