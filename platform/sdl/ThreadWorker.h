#pragma once
// The desktop's worker: one thread of its own runs the posted jobs in order;
// their completions wait for the main loop's Poll. Dropping the worker lets
// the job under way finish (jobs carry their own budgets) and drops the rest.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Worker.h"

namespace velmora {

class ThreadWorker : public Worker {
 public:
  ThreadWorker();
  ~ThreadWorker() override;
  ThreadWorker(const ThreadWorker&) = delete;
  ThreadWorker& operator=(const ThreadWorker&) = delete;

  void Post(Job job, Done done) override;
  void Poll() override;
  bool Pending() const override;

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<Job, Done>> waiting_;
  std::deque<Done> finished_;
  int outstanding_ = 0;  // posted, completion not yet run
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velmora
