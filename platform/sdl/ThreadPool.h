#pragma once
// The desktop's task pool: a few threads of its own take the queued tasks in
// turn. Dropping the pool lets the queued tasks finish first.

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/TaskPool.h"

namespace velmora {

class ThreadPool : public TaskPool {
 public:
  // threads <= 0: one less than the processors, at most kMaxThreads.
  explicit ThreadPool(int threads = 0);
  ~ThreadPool() override;
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  static constexpr int kMaxThreads = 8;

  void Run(Task task) override;
  void RunFirst(Task task) override;
  void ForEach(int count, const std::function<void(int)>& each) override;
  void Wait() override;
  int Threads() const override { return int(threads_.size()); }

 private:
  void Serve();
  void Queue(Task task, bool first);

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::list<Task> queue_;
  int running_ = 0;
  uint64_t idleSpells_ = 0;  // how often the pool ran out of work with buffers kept
  int holding_ = 0;          // threads that keep raster buffers
  int releasing_ = 0;        // of those, the ones yet to give them back since it last did
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace velmora
