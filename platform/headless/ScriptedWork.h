#pragma once
// Off-frame work for headless runs, done in place, as the script says: it
// runs and answers at once (ok), answers that it could not run (fail), or
// never answers (never).

#include "platform/OffFrameWork.h"

namespace velmora {

class ScriptedWork : public OffFrameWork {
 public:
  enum class Mode { Ok, Fail, Never };
  void Run(std::function<void()> work, std::function<void(bool ran)> done) override;
  Mode mode = Mode::Ok;
};

}  // namespace velmora
