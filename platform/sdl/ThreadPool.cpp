#include "platform/sdl/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "platform/raster/Raster.h"

namespace velmora {

ThreadPool::ThreadPool(int threads) {
  if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, kMaxThreads);
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ThreadPool::Run(Task task) { Queue(std::move(task), false); }
void ThreadPool::RunFirst(Task task) { Queue(std::move(task), true); }

void ThreadPool::Queue(Task task, bool first) {
  {
    std::lock_guard lock(mutex_);
    if (first)
      queue_.push_front(std::move(task));
    else
      queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ThreadPool::Serve() {
  KeepRasterScratch(true);
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to run
      task = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    task();
    bool outOfWork = false;
    {
      std::lock_guard lock(mutex_);
      outOfWork = queue_.empty();
    }
    // Before this task counts as done, so that a trim after Wait() finds the
    // rasterizer's buffers already given back.
    if (outOfWork) ReleaseRasterScratch();
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    idle_.notify_all();
  }
}

void ThreadPool::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

// The caller takes indices too, so a task that calls this never waits on
// threads that are all busy: helpers that start late find nothing left.
void ThreadPool::ForEach(int count, const std::function<void(int)>& each) {
  struct Share {
    std::atomic<int> next{0};
    int count = 0;
    int done = 0;  // under the mutex
    std::mutex mutex;
    std::condition_variable finished;
    const std::function<void(int)>* each = nullptr;
  };
  auto share = std::make_shared<Share>();
  share->count = count;
  share->each = &each;
  auto work = [](Share& s) {
    int ran = 0;
    for (int i = s.next++; i < s.count; i = s.next++) {
      (*s.each)(i);
      ++ran;
    }
    if (ran == 0) return;
    std::lock_guard lock(s.mutex);
    s.done += ran;
    if (s.done == s.count) s.finished.notify_all();
  };
  const int helpers = std::min(count - 1, Threads());
  // Ahead of the queued tasks: the caller (often a task itself) waits for these.
  for (int h = 0; h < helpers; ++h) Queue([share, work] { work(*share); }, true);
  work(*share);
  std::unique_lock lock(share->mutex);
  share->finished.wait(lock, [&] { return share->done == share->count; });
}

}  // namespace velmora
