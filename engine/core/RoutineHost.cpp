/*
 * Runs coroutines across frames. Start takes over an unfinished task's frame; awaiting a Waiter
 * registers it with the host, and Tick resumes it through Resume once Ready is true. A hosted
 * routine that ends has its frame destroyed in FinishHosted, which then reports to
 * OnHostedFinished. The executing stack tells Stop which routines are on the call stack, so that
 * destroying those is left to DestroyStopped.
 */
#include "engine/core/RoutineHost.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void detail::PromiseBase::FinishHosted(std::coroutine_handle<> h, PromiseBase& p) noexcept {
    // p lives inside the coroutine frame, so what is needed later is copied out before destroy
    // frees it.
    RoutineHost* host = p.host;
    const int id = p.routineId;
    const std::exception_ptr e = p.exception;
    h.destroy();
    host->OnHostedFinished(id, e);
}

Waiter::~Waiter() {
    if (host) host->Unregister(this);
}

void Waiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* p) {
    handle = h;
    promise = p;
    Engine::Current().Routines().Register(this);
}

RoutineHost::~RoutineHost() {
    StopAll();
    DestroyStopped();
}

int RoutineHost::Start(Task<> task, std::string name) {
    if (!task.Valid()) return 0;
    if (task.IsDone()) {
        Log::Guard("routine " + name, [&] { task.Result(); });
        return 0;
    }
    auto h = task.Release();
    const int id = nextId++;
    h.promise().host = this;
    h.promise().routineId = id;
    running[id] = Routine{h, std::move(name)};
    return id;
}

void RoutineHost::OnHostedFinished(int id, const std::exception_ptr& e) {
    auto it = running.find(id);
    std::string name = it != running.end() ? it->second.name : std::string();
    if (it != running.end()) running.erase(it);
    // It was stopped on its way and has ended by itself meanwhile: nothing is left to destroy.
    stopped.erase(
        std::remove_if(stopped.begin(), stopped.end(), [id](const Stopped& s) { return s.id == id; }),
        stopped.end());
    if (!e) return;
    Log::Guard("routine " + name, [&] { std::rethrow_exception(e); });
}

bool RoutineHost::IsExecuting(int id) const {
    return std::find(executing.begin(), executing.end(), id) != executing.end();
}

void RoutineHost::Stop(int id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    auto h = it->second.handle;
    running.erase(it);
    // Destroying a frame that is running on the stack would pull it from under its own feet.
    if (IsExecuting(id)) {
        stopped.push_back({id, h});
        return;
    }
    h.destroy();
}

void RoutineHost::StopAll() {
    while (!running.empty()) Stop(running.begin()->first);
}

void RoutineHost::DestroyStopped() {
    for (size_t i = 0; i < stopped.size();) {
        if (IsExecuting(stopped[i].id)) {
            ++i;
            continue;
        }
        auto h = stopped[i].handle;
        // Removed from the list first, because destroying the frame runs destructors, which may
        // stop other routines and change the list.
        stopped.erase(stopped.begin() + static_cast<long>(i));
        h.destroy();
    }
}

void RoutineHost::Resume(std::coroutine_handle<> h, detail::PromiseBase* promise) {
    const detail::PromiseBase* root = promise ? &promise->Root() : nullptr;
    // Ids start at 1, so 0 stands for a coroutine this host does not own and matches no routine.
    const int id = root && root->host == this ? root->routineId : 0;
    executing.push_back(id);
    // A destructor does this so that the stack is popped even if resume throws.
    struct Pop {
        RoutineHost& host;
        ~Pop() {
            host.executing.pop_back();
            if (!host.stopped.empty()) host.DestroyStopped();
        }
    } pop{*this};
    h.resume();
}

void RoutineHost::Register(Waiter* w) {
    w->host = this;
    waiters.push_back(w);
}

void RoutineHost::Unregister(Waiter* w) {
    // Nulled rather than erased, so Tick's indices stay valid when this happens during its loop.
    std::replace(waiters.begin(), waiters.end(), w, static_cast<Waiter*>(nullptr));
    w->host = nullptr;
}

void RoutineHost::Tick() {
    const size_t count = waiters.size();
    for (size_t i = 0; i < count && i < waiters.size(); ++i) {
        Waiter* w = waiters[i];
        if (!w) continue;
        bool ready = false;
        // A condition that throws is logged and leaves ready false, so it is asked again next
        // tick.
        Log::Guard("routine wait condition", [&] { ready = w->Ready(); });
        if (!ready) continue;
        // Detached before resuming, because the waiter lives in the coroutine frame and may be
        // gone when Resume returns.
        waiters[i] = nullptr;
        w->host = nullptr;
        Resume(w->handle, w->promise);
    }
    waiters.erase(std::remove(waiters.begin(), waiters.end(), nullptr), waiters.end());
}

void NextFrame::Arm() { frame = Engine::Current().GetTime().FrameCount(); }
bool NextFrame::Ready() { return Engine::Current().GetTime().FrameCount() > frame; }

double TimedWait::Now() const {
    const Time& clock = Engine::Current().GetTime();
    return real ? clock.UnscaledTimeSinceStart() : clock.TimeSinceStart();
}
void TimedWait::Arm() { until = Now() + seconds; }
// The small slack absorbs rounding, so a tiny shortfall does not cost another frame.
bool TimedWait::Ready() { return Now() + 1e-6 >= until; }

// Taken by value, so the tasks live in this coroutine's frame across the waits.
Task<> WhenAll(std::vector<Task<>> tasks) {
    for (auto& t : tasks) co_await t;
}

}  // namespace engine
