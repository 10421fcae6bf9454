#pragma once
// Stepwise routines: C++20 coroutines that the Scheduler resumes across frames.
//
//   Routine typeText(Label& label) {
//     for (char c : text) {
//       label.append(c);
//       co_await waitSeconds(0.05);   // game time: stands still while paused
//     }
//     co_await waitEndOfFrame();
//     co_await fadeOut(label);         // another Routine, run to completion here
//   }
//   scheduler.startRoutine(instanceId, typeText(label));  // first step runs now
//
// A Routine does nothing until it is handed to Scheduler::startRoutine or awaited
// by another routine; dropping it unstarted just frees its frame. Only the
// awaitables below (and other Routines) may be awaited inside a Routine.
// Arguments are copied into the coroutine frame, but a lambda's captures are not:
// write routines as functions or member functions, never as capturing lambdas.
// A member routine may use `this` because the engine forgets an instance's
// routines before the instance is destroyed.

#include <coroutine>
#include <exception>
#include <utility>

namespace pinrova {

class Scheduler;

// What a suspended routine is waiting for.
enum class RoutineWait { None, Seconds, Frame, EndOfFrame };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Shared by a routine and every routine it awaits, so the scheduler always
  // knows which frame to resume and what it waits for.
  struct Stack {
    std::coroutine_handle<> innermost;
    RoutineWait wait = RoutineWait::None;
    double waitSeconds = 0.0;
  };

  struct promise_type {
    Stack ownStack;
    Stack* stack = &ownStack;           // the outermost routine's stack
    std::coroutine_handle<> awaitedBy;  // set while another routine awaits this one
    std::exception_ptr exception;

    Routine get_return_object() {
      ownStack.innermost = Handle::from_promise(*this);
      return Routine(Handle::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      // Hands control straight back to the awaiting routine, if any.
      std::coroutine_handle<> await_suspend(Handle done) noexcept {
        std::coroutine_handle<> next = done.promise().awaitedBy;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Kept here; the outermost routine's is logged by the scheduler.
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  // Awaiting a routine runs it inside the awaiting one until it finishes; its
  // waits are the awaiting routine's waits, and an exception it ends with is
  // rethrown in the awaiting routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle outer) noexcept {
    promise_type& inner = handle_.promise();
    inner.stack = outer.promise().stack;
    inner.awaitedBy = outer;
    inner.stack->innermost = handle_;
    return handle_;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
  }

 private:
  friend class Scheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle release() { return std::exchange(handle_, {}); }
  void reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

namespace detail {

// Records the wait on the shared stack; the scheduler reads it once the step returns.
struct RoutineWaitAwaiter {
  RoutineWait wait;
  double seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const noexcept {
    Routine::Stack& stack = *self.promise().stack;
    stack.innermost = self;
    stack.wait = wait;
    stack.waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes once `gameSeconds` of game time have passed (never in the same pass).
inline detail::RoutineWaitAwaiter waitSeconds(double gameSeconds) {
  return {RoutineWait::Seconds, gameSeconds};
}
// Resumes in the routine pass of the next frame.
inline detail::RoutineWaitAwaiter waitFrame() { return {RoutineWait::Frame, 0.0}; }
// Resumes at the end of this frame, after every routine pass and before destruction.
inline detail::RoutineWaitAwaiter waitEndOfFrame() { return {RoutineWait::EndOfFrame, 0.0}; }

}  // namespace pinrova
