#pragma once
// Work done off the frame. The game posts a job (a function of data it has
// copied, touching nothing shared) with a completion; completions run on the
// main loop at the start of a frame, before the components' frame step.
//
// InlineWorker, the engine's own, runs each job at the start of the next
// frame, then its completion: a host without threads (and every headless
// run) gets the answer one frame after asking, the same on every run. The
// desktop host hands the engine a worker with a thread of its own
// (platform/sdl/ThreadWorker.h), which answers as soon as the job is done.

#include <deque>
#include <functional>

namespace velmora {

class Worker {
 public:
  using Job = std::function<void()>;
  using Done = std::function<void()>;

  virtual ~Worker() = default;
  // Queues job; done runs on the main loop once job has run.
  virtual void Post(Job job, Done done) = 0;
  // Main loop: runs the completions of the jobs that have finished.
  virtual void Poll() = 0;
  // Whether a posted job has not had its completion yet.
  virtual bool Pending() const = 0;
};

class InlineWorker : public Worker {
 public:
  void Post(Job job, Done done) override;
  void Poll() override;
  bool Pending() const override { return !queue_.empty(); }

 private:
  std::deque<std::pair<Job, Done>> queue_;
};

}  // namespace velmora
