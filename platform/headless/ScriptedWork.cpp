#include "platform/headless/ScriptedWork.h"

namespace velmora {

void ScriptedWork::Run(std::function<void()> work, std::function<void(bool ran)> done) {
  switch (mode) {
    case Mode::Ok:
      if (work) work();
      if (done) done(true);
      break;
    case Mode::Fail:
      if (done) done(false);
      break;
    case Mode::Never: break;
  }
}

}  // namespace velmora
