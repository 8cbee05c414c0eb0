#pragma once
// Timed sequences as coroutines:
//   Sequence Deal() { Step1(); co_await Wait(0.03); Step2(); }
// A sequence is started through a component (Component::StartSequence), which
// runs its first step at once. Wait(0) resumes on the next frame; Wait(t)
// resumes on the first frame whose time is at least t later. Arguments of a
// sequence function are best taken by value: the frame outlives the call.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

using SequenceId = uint64_t;
class Scheduler;
struct SequenceEntry;

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    SequenceEntry* entry = nullptr;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

// Suspends the sequence for the given seconds of game time.
struct Wait {
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct SequenceEntry {
  Sequence::Handle handle;
  const void* owner = nullptr;
  std::string tag;
  SequenceId id = 0;
  Scheduler* scheduler = nullptr;
  double wakeTime = 0;
  int64_t wakeFrame = 0;
  bool dead = false;
  bool running = false;
};

// Runs the sequences of one engine, resumed once a frame in start order.
class Scheduler {
 public:
  ~Scheduler();
  SequenceId Start(const void* owner, Sequence sequence, std::string tag);
  void Stop(SequenceId id);
  void StopAll(const void* owner);
  bool IsRunning(SequenceId id) const;
  int Count(const void* owner, const std::string& tag) const;
  int CountTag(const std::string& tag) const;
  int Size() const;
  // Resumes every sequence that is due at this frame.
  void ResumeDue(double now, int64_t frame);
  // The earliest time a waiting sequence is due (infinity when none waits);
  // a sequence due next frame reports the current time.
  double NextWakeTime() const;

  // Sets the current frame's time; waits started from now on count from it.
  void SetClock(double now, int64_t frame) {
    now_ = now;
    frame_ = frame;
  }
  double Now() const { return now_; }
  int64_t Frame() const { return frame_; }

 private:
  void Resume(SequenceEntry& e);
  void Collect();

  std::vector<std::unique_ptr<SequenceEntry>> entries_;
  SequenceId nextId_ = 1;
  double now_ = 0;
  int64_t frame_ = 0;
  int depth_ = 0;
};

}  // namespace velmora
