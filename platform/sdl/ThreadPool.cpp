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

// The queue's nodes are made and freed outside the lock: an allocation under
// it kept every thread that wanted the queue waiting on malloc's own lock.
void ThreadPool::Queue(Task task, bool first) {
  std::list<Task> node;
  node.push_back(std::move(task));
  {
    std::lock_guard lock(mutex_);
    queue_.splice(first ? queue_.begin() : queue_.end(), node);
  }
  wake_.notify_one();
}

void ThreadPool::Serve() {
  KeepRasterScratch(true);
  bool holding = false;   // this thread keeps raster buffers
  uint64_t released = 0;  // the idle spells this thread has given them back for
  for (;;) {
    std::list<Task> taken;  // the task's node, freed after it runs
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || (holding && released != idleSpells_); });
      if (holding && released != idleSpells_) {
        lock.unlock();
        ReleaseRasterScratch();
        lock.lock();
        holding = false;
        --holding_;
        if (--releasing_ == 0) idle_.notify_all();
        continue;
      }
      if (queue_.empty()) return;  // stopping, and nothing left to run
      taken.splice(taken.end(), queue_, queue_.begin());
      ++running_;
    }
    taken.front()();
    const bool holds = RasterScratchBytes() > 0;
    bool idle = false;
    {
      std::lock_guard lock(mutex_);
      if (holds && !holding) ++holding_;
      holding = holding || holds;
      released = idleSpells_;
      // Out of work only when the last task ends: a queue that runs dry
      // while others still run may soon be fed again (pictures handed out
      // in turns), and buffers freed then would be grown afresh.
      // Only the threads that keep buffers are woken to free them (a frame
      // composed in bands runs out of work with none), and before this task
      // counts as done, so that a trim after Wait() finds them given back.
      if (queue_.empty() && running_ == 1 && holding_ > 0) {
        idle = true;
        ++idleSpells_;
        releasing_ = holding_;
      }
      --running_;
    }
    if (idle) wake_.notify_all();
    idle_.notify_all();
  }
}

void ThreadPool::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0 && releasing_ == 0; });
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
