#pragma once
// The settings panel: automatic moves, the reminder, the left hand, the face set, the
// background, and the ways to the statistics and how-to panels.

#include <vector>

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Node;

class SettingScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // On markers: [0] automatic moves, [1] reminder, [2] left hand, [3] winnable deals only.
  std::vector<Node*> toggleOnImages;
  // Selection markers of face sets 0 and 1.
  std::vector<Node*> cardOnImages;
  // Selection markers of the backgrounds; set in the scene, not driven here.
  std::vector<Node*> backgroundOnImages;
  // False only while the close, statistics or how-to wait runs.
  bool canPress = true;

  void OnEnable() override;
  // Brings the markers in line with the stored values.
  void SetFaces();
  // 0 automatic moves, 1 reminder, 2 left hand, 3 winnable deals only: the
  // stored value flips; the left hand re-lays the table at once.
  void ToggleListener(int i);
  // Stores face set i and re-skins every card at once.
  void CardFaceBtnListener(int i);
  // Stores background i and shows it at once.
  void BackgroundListener(int i);
  // Each waits 0.1 s (guarded), then: close and resume / statistics over this
  // panel / how-to in place of this panel.
  void CloseListener();
  void StatBtnFn();
  void HowToBtnFn();
  Sequence CloseCall();
  Sequence StatCall();
  Sequence HowToCall();

 private:
  // The shared press guard of the three leaving buttons; true when the press counts.
  bool TakePress();
};

}  // namespace velmora
