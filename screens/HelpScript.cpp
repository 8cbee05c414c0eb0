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
  PlayClick();
  StartSequence(CloseDelay(), "CloseDelay");
}

Sequence HelpScript::CloseDelay() {
  co_await Wait(screen_timings::kPanelLeave);
  CanPress = true;
  if (SceneScript* scenes = Scenes()) scenes->HelpVisibility(false);
  if (AndroidBackGame* back = GameBackHandler()) back->ResumeIfTableBare();
}

}  // namespace velmora
