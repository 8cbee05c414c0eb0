#pragma once
// Steps handed to the main thread, from any thread; the engine runs them at
// the start of its next frame update. A host may set a wake-up so a sleeping
// loop notices new work.

#include <functional>
#include <vector>

#include "platform/Lock.h"

namespace velmora {

class MainThreadQueue {
 public:
  void Post(std::function<void()> step);
  // Runs what was posted before this call; steps posted meanwhile wait.
  void RunPending();
  bool Empty() const;
  void SetWake(std::function<void()> wake);

 private:
  mutable Mutex mutex_;
  std::vector<std::function<void()>> steps_;
  std::function<void()> wake_;
};

}  // namespace velmora
