#pragma once
// Work done away from the frame (making a large picture, say): the work runs
// where the host likes, then `done` runs on the main thread, told whether the
// work ran. A host with no threads may run it in place.

#include <functional>

namespace velmora {

class OffFrameWork {
 public:
  virtual ~OffFrameWork() = default;
  virtual void Run(std::function<void()> work, std::function<void(bool ran)> done) = 0;
};

}  // namespace velmora
