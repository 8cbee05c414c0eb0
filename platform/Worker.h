#pragma once
// Work done off the frame. The game posts a job (a function of data it has
// copied, touching nothing shared) with a completion; completions run on the
// main loop at the start of a frame, before the components' frame step.
//
// A long job can come in slices (a function doing a bounded part of the work
// each call and saying whether all is done), so a host without threads can
// spread it over frames.
//
// InlineWorker, the engine's own, runs each job at the start of the next
// frame, then its completion: every headless run gets the answer one frame
// after asking, the same on every run. Given a frame budget (the page does),
// it runs a sliced job's slices only until the budget is spent and goes on at
// the next frame, so no frame waits for a whole long job. The desktop host
// hands the engine a worker with a thread of its own
// (platform/sdl/ThreadWorker.h), which answers as soon as the job is done.

#include <deque>
#include <functional>
#include <utility>

namespace velmora {

class Worker {
 public:
  using Job = std::function<void()>;
  using Done = std::function<void()>;
  using Slice = std::function<bool()>;  // true once the job is done

  virtual ~Worker() = default;
  // Queues job; done runs on the main loop once job has run.
  virtual void Post(Job job, Done done) = 0;
  // Queues a job in slices: slice is called until it gives true, then done
  // runs. By default the slices run one after another as one job.
  virtual void PostSliced(Slice slice, Done done);
  // Main loop: runs the completions of the jobs that have finished.
  virtual void Poll() = 0;
  // Whether a posted job has not had its completion yet.
  virtual bool Pending() const = 0;
};

class InlineWorker : public Worker {
 public:
  void Post(Job job, Done done) override;
  void PostSliced(Slice slice, Done done) override;
  void Poll() override;
  bool Pending() const override { return !queue_.empty(); }
  // Milliseconds of work a frame's Poll may do; 0 (the default): each job
  // runs to its end, whatever it takes.
  void SetFrameBudget(double ms) { budgetMs_ = ms; }

 private:
  std::deque<std::pair<Slice, Done>> queue_;
  double budgetMs_ = 0;
};

}  // namespace velmora
