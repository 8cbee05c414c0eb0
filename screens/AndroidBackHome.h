#pragma once
// The home screen's back-key handler: closes the help panel or offers to quit.

#include "platform/Component.h"

namespace velmora {

class SceneScript;

class AndroidBackHome : public Component {
 public:
  // Set by the scene builder: the panel switchboard.
  SceneScript* scenes = nullptr;
  // Set when the back key asked for the exit panel; cleared 0.5 s after the
  // exit or help panel is closed through BtnListener, unless the exit panel
  // is asked for again before then.
  bool isPopupActive = false;

  // With the back key held: closes the help panel if it shows, else asks
  // once for the exit panel.
  void Update() override;
  // Shows the exit panel after 0.1 s.
  Sequence PopupOn();
  // Clears isPopupActive after 0.5 s.
  Sequence PopupOff();
  // 0 stay (hide the exit panel), 1 quit the application, 2 hide the help panel.
  void BtnListener(int i);

 private:
  // PopupOff, replacing one still pending.
  void StartPopupOff();
  void StopPopupOff();

  SequenceId popupOff_ = 0;
};

}  // namespace velmora
