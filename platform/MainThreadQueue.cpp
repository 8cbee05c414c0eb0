/*
 * Collects steps under a lock and runs them in posting order outside it, so a step may itself post
 * without deadlock.
 */
#include "platform/MainThreadQueue.h"

namespace velmora {

void MainThreadQueue::Post(std::function<void()> step) {
  std::function<void()> wake;
  {
    LockGuard<Mutex> lock(mutex_);
    steps_.push_back(std::move(step));
    wake = wake_;
  }
  // Called after the lock is released, so the callback may use this queue.
  if (wake) wake();
}

void MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> run;
  {
    LockGuard<Mutex> lock(mutex_);
    run.swap(steps_);
  }
  for (auto& step : run) step();
}

bool MainThreadQueue::Empty() const {
  LockGuard<Mutex> lock(mutex_);
  return steps_.empty();
}

void MainThreadQueue::SetWake(std::function<void()> wake) {
  LockGuard<Mutex> lock(mutex_);
  wake_ = std::move(wake);
}

}  // namespace velmora
