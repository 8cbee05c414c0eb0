#include "platform/sdl/ThreadedWork.h"

#include <system_error>

#include "platform/MainThreadQueue.h"

namespace velmora {

ThreadedWork::~ThreadedWork() {
  if (thread_.joinable()) thread_.join();
}

void ThreadedWork::Run(std::function<void()> work, std::function<void(bool ran)> done) {
  if (thread_.joinable()) thread_.join();
  try {
    thread_ = std::thread([this, work = std::move(work), done]() mutable {
      if (work) work();
      mainThread_.Post([done] {
        if (done) done(true);
      });
    });
  } catch (const std::system_error&) {
    // No thread to be had: the work is not done, and the caller hears so.
    if (done) done(false);
  }
}

}  // namespace velmora
