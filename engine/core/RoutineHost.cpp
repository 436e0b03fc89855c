#include "engine/core/RoutineHost.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void detail::PromiseBase::FinishHosted(std::coroutine_handle<> h, PromiseBase& p) noexcept {
    RoutineHost* host = p.host;
    const int id = p.routineId;
    const std::exception_ptr e = p.exception;
    h.destroy();
    host->OnHostedFinished(id, e);
}

Waiter::~Waiter() {
    if (host) host->Unregister(this);
}

void Waiter::Suspend(std::coroutine_handle<> h) {
    handle = h;
    Engine::Current().Routines().Register(this);
}

RoutineHost::~RoutineHost() { StopAll(); }

int RoutineHost::Start(Task<> task, std::string name) {
    if (!task.Valid()) return 0;
    if (task.IsDone()) {
        try {
            task.Result();
        } catch (const std::exception& e) {
            Log::Exception("routine " + name, e);
        } catch (...) {
            Log::UnknownException("routine " + name);
        }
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
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Exception("routine " + name, ex);
    } catch (...) {
        Log::UnknownException("routine " + name);
    }
}

void RoutineHost::Stop(int id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    auto h = it->second.handle;
    running.erase(it);
    h.destroy();
}

void RoutineHost::StopAll() {
    while (!running.empty()) Stop(running.begin()->first);
}

void RoutineHost::Register(Waiter* w) {
    w->host = this;
    waiters.push_back(w);
}

void RoutineHost::Unregister(Waiter* w) {
    std::replace(waiters.begin(), waiters.end(), w, static_cast<Waiter*>(nullptr));
    w->host = nullptr;
}

void RoutineHost::Tick() {
    const size_t count = waiters.size();
    for (size_t i = 0; i < count && i < waiters.size(); ++i) {
        Waiter* w = waiters[i];
        if (!w) continue;
        bool ready = false;
        try {
            ready = w->Ready();
        } catch (const std::exception& e) {
            Log::Exception("routine wait condition", e);
        }
        if (!ready) continue;
        waiters[i] = nullptr;
        w->host = nullptr;
        w->handle.resume();
    }
    waiters.erase(std::remove(waiters.begin(), waiters.end(), nullptr), waiters.end());
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
    frame = Engine::Current().GetTime().FrameCount();
    Suspend(h);
}
bool NextFrame::Ready() { return Engine::Current().GetTime().FrameCount() > frame; }

void WaitSeconds::await_suspend(std::coroutine_handle<> h) {
    until = Engine::Current().GetTime().TimeSinceStart() + seconds;
    Suspend(h);
}
bool WaitSeconds::Ready() { return Engine::Current().GetTime().TimeSinceStart() + 1e-6 >= until; }

void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) {
    until = Engine::Current().GetTime().UnscaledTimeSinceStart() + seconds;
    Suspend(h);
}
bool WaitRealSeconds::Ready() { return Engine::Current().GetTime().UnscaledTimeSinceStart() + 1e-6 >= until; }

Task<> WhenAll(std::vector<Task<>> tasks) {
    for (auto& t : tasks) co_await t;
}

}  // namespace engine
