#pragma once
// Independent pieces of work spread over spare processors. A task touches
// only what it owns or what is guarded (platform/Lock.h); the code that
// queues it collects the result itself. The game's code starts no thread:
// the desktop host makes a pool (platform/sdl/ThreadPool.h) and hands it to
// what may use one; without a pool (a host without threads) the same work
// runs on the calling thread.

#include <functional>
#include <utility>

namespace velmora {

class TaskPool {
 public:
  using Task = std::function<void()>;

  virtual ~TaskPool() = default;
  // Queues task to run on one of the pool's threads, in no set order.
  virtual void Run(Task task) = 0;
  // The same, ahead of the tasks queued before it where the pool keeps an
  // order (work the others' results wait for).
  virtual void RunFirst(Task task) { Run(std::move(task)); }
  // Runs each(i) for every i below count, spread over the pool's threads and
  // the caller's, and returns once all have run. A task may call it.
  virtual void ForEach(int count, const std::function<void(int)>& each) = 0;
  // Returns once every queued task has run.
  virtual void Wait() = 0;
  // How many tasks run at once.
  virtual int Threads() const = 0;
};

// each(i) for every i below count: on the pool when there is one, else here.
inline void ForEachIndex(TaskPool* pool, int count, const std::function<void(int)>& each) {
  if (pool && count > 1) {
    pool->ForEach(count, each);
    return;
  }
  for (int i = 0; i < count; ++i) each(i);
}

}  // namespace velmora
