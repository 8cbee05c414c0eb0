#include "platform/Worker.h"

#include <chrono>
#include <utility>

namespace velmora {

void Worker::PostSliced(Slice slice, Done done) {
  Post(
      [slice = std::move(slice)] {
        while (!slice()) {
        }
      },
      std::move(done));
}

void InlineWorker::Post(Job job, Done done) {
  PostSliced(
      [job = std::move(job)] {
        if (job) job();
        return true;
      },
      std::move(done));
}

void InlineWorker::PostSliced(Slice slice, Done done) { queue_.emplace_back(std::move(slice), std::move(done)); }

void InlineWorker::Poll() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto spent = [&] {
    return budgetMs_ > 0 && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs_;
  };
  // Jobs posted by a completion wait for the next frame.
  for (size_t due = queue_.size(); due > 0; --due) {
    Slice& slice = queue_.front().first;
    // A spent budget leaves the job at the front, to go on at the next frame.
    while (slice && !slice())
      if (spent()) return;
    Done done = std::move(queue_.front().second);
    queue_.pop_front();
    if (done) done();
    if (spent()) return;
  }
}

}  // namespace velmora
