#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineHost;
template <class T>
class Task;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    // The task awaiting this one, so a wait deep inside a routine knows which routine it is in.
    PromiseBase* parent = nullptr;
    RoutineHost* host = nullptr;  // set on the outermost task when the routine host owns it
    int routineId = 0;

    // The awaiting task resumes from here, not by symmetric transfer: that needs tail calls, which
    // the browser build cannot count on. Nothing touches this frame after the resume, since the
    // awaiting task may destroy it.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.continuation) {
                const std::coroutine_handle<> next = p.continuation;
                next.resume();
                return;
            }
            if (p.host) FinishHosted(h, p);
        }
        void await_resume() noexcept {}
    };

    // Tasks start at once and run until their first wait, like the call that made them.
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    const PromiseBase& Root() const {
        const PromiseBase* p = this;
        while (p->parent) p = p->parent;
        return *p;
    }

    static void FinishHosted(std::coroutine_handle<> h, PromiseBase& p) noexcept;
};

// The task promise behind a suspended coroutine, or null for other coroutines.
template <class P>
PromiseBase* PromiseOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>)
        return &h.promise();
    else
        return nullptr;
}

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace detail

// A multi-frame routine on C++20 coroutines. The Task owns its coroutine: destroying an
// unfinished Task stops it (and every task it awaits). Hand it to StartRoutine to let it run
// on its own.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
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
    std::add_lvalue_reference_t<T> Result() {
        Rethrow(handle);
        if constexpr (!std::is_void_v<T>) return *handle.promise().value;
    }
    Handle Release() { return std::exchange(handle, {}); }

    auto operator co_await() & noexcept { return Awaiter{handle}; }
    auto operator co_await() && noexcept { return Awaiter{handle}; }

private:
    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> cont) noexcept {
            h.promise().continuation = cont;
            h.promise().parent = detail::PromiseOf(cont);
        }
        T await_resume() {
            Rethrow(h);
            if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
        }
    };
    static void Rethrow(Handle h) {
        if (h && h.promise().exception) std::rethrow_exception(h.promise().exception);
    }
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<Promise>::from_promise(*this));
}

inline Task<void> detail::Promise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<Promise>::from_promise(*this));
}

// A finished Task<void>, for steps that have nothing to wait for.
inline Task<> CompletedTask() { co_return; }

}  // namespace engine
