#pragma once

#include <coroutine>
#include <functional>
#include <string>
#include <unordered_map>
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

    virtual bool Ready() = 0;

protected:
    void Suspend(std::coroutine_handle<> h);

private:
    friend class RoutineHost;
    std::coroutine_handle<> handle;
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
    // Stops a running routine; an unknown id (finished, stopped, 0) is ignored.
    // A routine must not stop itself this way: it returns instead.
    void Stop(int id);
    bool IsRunning(int id) const { return running.count(id) != 0; }
    int RunningCount() const { return static_cast<int>(running.size()); }
    void StopAll();

    // Resumes every routine whose wait is over. Waits that begin during the tick count from the
    // next one, so "next frame" always means the next frame.
    void Tick();

    const Time& Clock() const { return time; }

    void Register(Waiter* w);
    void Unregister(Waiter* w);

private:
    friend struct detail::PromiseBase;
    void OnHostedFinished(int id, const std::exception_ptr& e);

    struct Routine {
        std::coroutine_handle<> handle;
        std::string name;
    };
    const Time& time;
    std::vector<Waiter*> waiters;
    std::unordered_map<int, Routine> running;
    int nextId = 1;
    bool ticking = false;
};

// --- awaitables (each uses the current engine's routine host) ---

// Resumes in the next frame.
struct NextFrame : Waiter {
    long frame = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
    bool Ready() override;
};

// Resumes once this much scaled game time has passed (at least one frame later).
struct WaitSeconds : Waiter {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    double until = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
    bool Ready() override;
};

// Resumes once this much real (unscaled) time has passed (at least one frame later).
struct WaitRealSeconds : Waiter {
    explicit WaitRealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    double until = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
    bool Ready() override;
};

// Resumes when the condition holds; does not wait at all when it already holds.
// Name a capturing lambda before awaiting: GCC 12 frees a closure written inside a co_await
// expression twice (scripts/check-coroutines catches it).
struct WaitUntil : Waiter {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() { return condition(); }
    void await_suspend(std::coroutine_handle<> h) { Suspend(h); }
    void await_resume() const noexcept {}
    bool Ready() override { return condition(); }
};

// Waits for several tasks at once.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace engine
