#pragma once
// Off-frame work for the headless services, done in place as the script
// says: the job runs and its completion follows at once (ok), the completion
// comes without the job having run (fail), or nothing comes back (never).

#include "platform/Worker.h"

namespace velmora {

class ScriptedWork : public Worker {
 public:
  enum class Mode { Ok, Fail, Never };
  void Post(Job job, Done done) override;
  void Poll() override {}
  bool Pending() const override { return false; }
  Mode mode = Mode::Ok;
};

}  // namespace velmora
