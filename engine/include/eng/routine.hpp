#pragma once
// Timed routines as C++20 coroutines. A routine is created suspended and does
// nothing until Script::run starts it; it then runs at once up to its first wait.
//
//   Routine blink(Node& n) {
//     n.set_active(false);
//     co_await seconds(0.5f);
//     n.set_active(true);
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

namespace detail {
struct RoutineRecord;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

enum class WaitKind { None, EndOfFrame, OneFrame, Seconds };

struct Wait {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// After this frame has been drawn.
inline Wait end_of_frame() { return {WaitKind::EndOfFrame}; }
// In the next frame, with the routines waiting on seconds.
inline Wait next_frame() { return {WaitKind::OneFrame}; }
// In the first later frame whose game time has passed the wait's end.
inline Wait seconds(float s) { return {WaitKind::Seconds, s}; }

}  // namespace eng
