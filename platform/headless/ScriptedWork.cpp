/*
 * Carries out or drops a job by mode before Post returns, so nothing is queued.
 */
#include "platform/headless/ScriptedWork.h"

namespace velmora {

void ScriptedWork::Post(Job job, Done done) {
  switch (mode) {
    case Mode::Ok:
      if (job) job();
      if (done) done();
      break;
    case Mode::Fail:
      if (done) done();
      break;
    case Mode::Never: break;
  }
}

}  // namespace velmora
