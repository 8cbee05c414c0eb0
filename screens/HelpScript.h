#pragma once
// The help panel; it opens over the home screen, the table or the statistics.

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class HelpScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // False only while the close button's wait runs.
  bool CanPress = true;

  void OnEnable() override;
  // Hides the panel after 0.2 s, resuming a game left bare. Guarded.
  void BtnFn();
  Sequence CloseDelay();
};

}  // namespace velmora
