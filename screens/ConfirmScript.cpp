/*
 * Runs the new-game question: confirming waits briefly, hides the panel and starts a new game,
 * while cancelling goes through the game panel's close code at once. Canpress drops repeated
 * confirm presses during the wait.
 */
#include "screens/ConfirmScript.h"

#include "game/Codes.h"
#include "game/GameScript.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

namespace {
constexpr int kConfirmCloseCode = Code(CloseCode::Confirm);
}  // namespace

// The button works each time the panel is enabled, whatever value the flag was left with.
void ConfirmScript::OnEnable() { Canpress = true; }

void ConfirmScript::BtnFn() {
  if (!Canpress) return;
  Canpress = false;
  access.PlayClick();
  StartSequence(BtnFnDelay(), "BtnFnDelay");
}

Sequence ConfirmScript::BtnFnDelay() {
  co_await Wait(screen_timings::kPanelLeave);
  Canpress = true;
  if (SceneScript* scenes = access.scenes) scenes->ConfirmVisibility(false);
  if (GameScript::Instance) GameScript::Instance->NormalGame();
}

void ConfirmScript::CloseBtn() {
  access.PlayClick();
  access.CloseThroughGamePanel(kConfirmCloseCode);
}

}  // namespace velmora
