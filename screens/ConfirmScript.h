#pragma once
// The new-game confirmation panel.

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class ConfirmScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // False only while the confirm button's wait runs.
  bool Canpress = true;

  void OnEnable() override;
  // Confirm: after 0.2 s hides the panel and starts a new game; guarded.
  void BtnFn();
  Sequence BtnFnDelay();
  // Cancel: hides the panel and resumes the game at once; not guarded.
  void CloseBtn();
};

}  // namespace velmora
