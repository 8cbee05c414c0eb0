#pragma once
// Off-frame work on a thread of its own; its answer is posted to the main
// thread's queue, which wakes the window loop. One piece of work at a time:
// a new one waits for the last to finish.

#include <thread>

#include "platform/OffFrameWork.h"

namespace velmora {

class MainThreadQueue;

class ThreadedWork : public OffFrameWork {
 public:
  explicit ThreadedWork(MainThreadQueue& mainThread) : mainThread_(mainThread) {}
  ~ThreadedWork() override;
  ThreadedWork(const ThreadedWork&) = delete;
  ThreadedWork& operator=(const ThreadedWork&) = delete;

  void Run(std::function<void()> work, std::function<void(bool ran)> done) override;

 private:
  MainThreadQueue& mainThread_;
  std::thread thread_;
};

}  // namespace velmora
