/*
 * Post queues a job with its completion, Run moves the completion to finished_ once the job
 * returns, and Poll runs it on its caller's thread; mutex_ guards both queues and the count.
 */
#include "platform/sdl/ThreadWorker.h"

#include <utility>

namespace velmora {

// thread_ is declared last, so the members Run uses exist before it starts.
ThreadWorker::ThreadWorker() : thread_([this] { Run(); }) {}

ThreadWorker::~ThreadWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void ThreadWorker::Post(Job job, Done done) {
  {
    std::lock_guard lock(mutex_);
    waiting_.emplace_back(std::move(job), std::move(done));
    ++outstanding_;
  }
  wake_.notify_one();
}

void ThreadWorker::Poll() {
  std::deque<Done> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (Done& done : ready) {
    // Runs unlocked, so a completion may call Post; Pending still counts it until it returns.
    if (done) done();
    std::lock_guard lock(mutex_);
    --outstanding_;
  }
}

bool ThreadWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return outstanding_ > 0;
}

void ThreadWorker::Run() {
  for (;;) {
    std::pair<Job, Done> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      next = std::move(waiting_.front());
      waiting_.pop_front();
    }
    if (next.first) next.first();
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(next.second));
  }
}

}  // namespace velmora
