#pragma once
// The win panel: shows the finished game's figures and deals the next game.

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Text;

class WinScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // False only while the button's wait runs.
  bool canPress = true;
  // The won game's score, moves and time, written each time the panel shows.
  Text* scoreText = nullptr;
  Text* movesText = nullptr;
  Text* timeText = nullptr;

  void OnEnable() override;
  // After 0.2 s hides the panel and starts a new game; presses during the wait are ignored.
  void BtnListener();
  Sequence NextGameDelay();

 private:
  void ShowFigures();
};

}  // namespace velmora
