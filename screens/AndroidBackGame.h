#pragma once
// The game panel's back-key handler and close dispatcher.

#include "platform/Component.h"

namespace velmora {

class SceneScript;

class AndroidBackGame : public Component {
 public:
  // Set by the scene builder: the panel switchboard.
  SceneScript* scenes = nullptr;
  // Set while a panel opened from the game shows or a confirmation request is
  // pending; cleared only by PopupOff.
  bool isPopupActive = false;

  // With the back key held: closes the first open panel in precedence order,
  // or on the bare table asks once for the new-game confirmation.
  void Update() override;
  // After a short wait, asks the game for the confirmation panel.
  Sequence PopupOn();
  // Performs close code i: 0 help, 1 confirm, 2 settings, 4 how-to (these
  // three resume), 5 win (new game), 6 rating (win panel follows), 7 stats
  // (help and stats resume when they leave the table bare).
  void BtnListener(int i);
  // Help and statistics open over the table, the settings or each other:
  // resumes the game when the one closed leaves no panel over the table.
  void ResumeIfTableBare();
  void AllPageDarkBackListener(int i) { BtnListener(i); }
  // Clears isPopupActive one second after it starts.
  Sequence PopupOff();
  void SetPopUpFalse();
  // Starts PopupOff on this component.
  void StartPopupOff();
};

}  // namespace velmora
