#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace engine {

class RoutineHost;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    RoutineHost* host = nullptr;  // set when the routine host owns the coroutine
    int routineId = 0;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.host) FinishHosted(h, p);
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    // Tasks start at once and run until their first wait, like the call that made them.
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    static void FinishHosted(std::coroutine_handle<> h, PromiseBase& p) noexcept;
};

}  // namespace detail

// A multi-frame routine on C++20 coroutines. The Task owns its coroutine: destroying an
// unfinished Task stops it (and every task it awaits). Hand it to StartRoutine to let it run
// on its own.
template <class T = void>
class Task;

template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase {
        std::optional<T> value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        template <class U>
        void return_value(U&& v) {
            value.emplace(std::forward<U>(v));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool IsDone() const { return !handle || handle.done(); }
    // The result of a finished task; rethrows what the task threw.
    T& Result() {
        if (handle.promise().exception) std::rethrow_exception(handle.promise().exception);
        return *handle.promise().value;
    }
    Handle Release() { return std::exchange(handle, {}); }

    auto operator co_await() & noexcept { return Awaiter{handle}; }
    auto operator co_await() && noexcept { return Awaiter{handle}; }

private:
    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        void await_suspend(std::coroutine_handle<> cont) noexcept { h.promise().continuation = cont; }
        T await_resume() {
            if (h.promise().exception) std::rethrow_exception(h.promise().exception);
            return std::move(*h.promise().value);
        }
    };
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

template <>
class [[nodiscard]] Task<void> {
public:
    struct promise_type : detail::PromiseBase {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_void() noexcept {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool IsDone() const { return !handle || handle.done(); }
    void Result() {
        if (handle && handle.promise().exception) std::rethrow_exception(handle.promise().exception);
    }
    Handle Release() { return std::exchange(handle, {}); }

    auto operator co_await() & noexcept { return Awaiter{handle}; }
    auto operator co_await() && noexcept { return Awaiter{handle}; }

private:
    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        void await_suspend(std::coroutine_handle<> cont) noexcept { h.promise().continuation = cont; }
        void await_resume() {
            if (h && h.promise().exception) std::rethrow_exception(h.promise().exception);
        }
    };
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// A finished Task<void>, for steps that have nothing to wait for.
inline Task<> CompletedTask() { co_return; }

}  // namespace engine
