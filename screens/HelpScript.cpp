/*
 * Closes the help panel after a short wait, during which CanPress drops further presses.
 */
#include "screens/HelpScript.h"

#include "screens/AndroidBackGame.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

void HelpScript::OnEnable() { CanPress = true; }

void HelpScript::BtnFn() {
  if (!CanPress) return;
  CanPress = false;
  access.PlayClick();
  StartSequence(CloseDelay(), "CloseDelay");
}

Sequence HelpScript::CloseDelay() {
  co_await Wait(screen_timings::kPanelLeave);
  CanPress = true;
  if (SceneScript* scenes = access.scenes) scenes->HelpVisibility(false);
  // This has to follow the hiding: the check looks for panels still open and resumes the game only
  // if it finds none over the table.
  if (AndroidBackGame* back = access.gameBack) back->ResumeIfTableBare();
}

}  // namespace velmora
