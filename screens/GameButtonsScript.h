#pragma once
// The game screen's menu buttons: the panels over the table and undo.

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class GameButtonsScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // Codes 0..4 open the panel of that code over the table, 5 undoes; a press
  // does nothing at all unless the game is playing.
  void ButtonsListener(int i);
};

}  // namespace velmora
