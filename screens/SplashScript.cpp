/*
 * Waits out the splash time after being enabled, then switches its own node off and GamePanel on,
 * if set.
 */
#include "screens/SplashScript.h"

#include "platform/Node.h"
#include "screens/ScreenTimings.h"

namespace velmora {

void SplashScript::OnEnable() { StartSequence(GoToGame(), "GoToGame"); }

Sequence SplashScript::GoToGame() {
  co_await Wait(screen_timings::kSplash);
  GetNode().SetActive(false);
  if (GamePanel) GamePanel->SetActive(true);
}

}  // namespace velmora
