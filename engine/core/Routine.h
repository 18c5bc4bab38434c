#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the runtime's frame
// loop. A routine waits by `co_await`ing one of the waits below, or another Routine
// (which then runs inside it, to its end).
//
//   Routine Blink() {
//       for (;;) { light->SetEnabled(!light->IsEnabled()); co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t {
    NONE,          ///< Not waiting (running, or not started).
    NEXT_FRAME,    ///< Resume in the routine pass of a later frame.
    SECONDS,       ///< Resume once game time passed `until` (time scale applies).
    REALTIME,      ///< Resume once real time passed `until` (time scale ignored).
    UNTIL,         ///< Resume in the first routine pass, from the next frame on, where `predicate` is true.
    END_OF_FRAME,  ///< Resume at the end of this frame, before removals.
    FIXED_UPDATE,  ///< Resume after the next fixed step (none runs while the time scale is 0).
};

/// Identifies a started routine; stopping a finished routine's handle does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // The outermost routine carries the wait and the innermost running routine;
        // nested routines point at it, so the runtime only ever resumes `leaf`.
        promise_type* root = this;
        Handle leaf;
        std::coroutine_handle<> parent;
        std::exception_ptr error;
        WaitKind wait = WaitKind::NONE;
        std::int64_t waitFrame = 0;  // the frame the wait began in; -1 before the first frame
        double until = 0.0;
        std::function<bool()> predicate;
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept {
                promise_type& p = self.promise();
                p.done = true;
                if (p.parent) {
                    p.root->leaf = Handle::from_address(p.parent.address());
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// True when this holds a coroutine (not moved from).
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a Routine runs it inside the caller until it ends; its exception, if
    // any, comes out of the co_await.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        promise_type& callerPromise = Handle::from_address(caller.address()).promise();
        promise_type& mine = handle.promise();
        mine.root = callerPromise.root;
        mine.parent = caller;
        mine.root->leaf = handle;
        return handle;
    }
    void await_resume() {
        if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
    }

    /// Releases the coroutine to the runtime, which then owns it.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
/// Frame count and clocks the waits read; set by the runtime.
std::int64_t RoutineFrame();
double RoutineGameTime();
double RoutineRealTime();

inline Routine::promise_type& RootOf(std::coroutine_handle<> h) {
    return *Routine::Handle::from_address(h.address()).promise().root;
}
}  // namespace detail

/// Waits until a later frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        auto& r = detail::RootOf(h);
        r.wait = WaitKind::NEXT_FRAME;
        r.waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time; the wait stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        auto& r = detail::RootOf(h);
        r.wait = WaitKind::SECONDS;
        r.waitFrame = detail::RoutineFrame();
        r.until = detail::RoutineGameTime() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        auto& r = detail::RootOf(h);
        r.wait = WaitKind::REALTIME;
        r.waitFrame = detail::RoutineFrame();
        r.until = detail::RoutineRealTime() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Goes on at once when `predicate` already holds; otherwise tests it once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        auto& r = detail::RootOf(h);
        r.wait = WaitKind::UNTIL;
        r.waitFrame = detail::RoutineFrame();
        r.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

/// Waits for the end of the current frame (after rendering, before removals).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        auto& r = detail::RootOf(h);
        r.wait = WaitKind::END_OF_FRAME;
        r.waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

/// Waits for the end of the next fixed step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        auto& r = detail::RootOf(h);
        r.wait = WaitKind::FIXED_UPDATE;
        r.waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
