#pragma once
// The game screen's menu buttons: the panels over the table and undo.

#include "platform/Component.h"

namespace velmora {

class GameButtonsScript : public Component {
 public:
  // Codes 0..4 open the panel of that code over the table, 5 undoes; a press
  // does nothing at all unless the game is playing.
  void ButtonsListener(int i);
};

}  // namespace velmora
