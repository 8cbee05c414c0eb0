#include "platform/Worker.h"

#include <utility>

namespace velmora {

void InlineWorker::Post(Job job, Done done) { queue_.emplace_back(std::move(job), std::move(done)); }

void InlineWorker::Poll() {
  // Jobs posted by a completion wait for the next frame.
  std::deque<std::pair<Job, Done>> due;
  due.swap(queue_);
  for (auto& [job, done] : due) {
    if (job) job();
    if (done) done();
  }
}

}  // namespace velmora
