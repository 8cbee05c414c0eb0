#pragma once
// The statistics panel: six lifetime figures, refreshed every second while open.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Node;
class Text;

class StatPanel : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // Value fields: wins, played, best score, moves record, best time, total time.
  std::vector<Text*> txtVals;
  // False only while the close or score button's wait runs.
  bool canPress = true;
  // While true the refresh sequence goes on.
  bool isScreenActive = false;

  void OnEnable() override;
  // Rewrites the six figures now and then every second until isScreenActive is false.
  Sequence SetVals();
  // Seconds as hours:minutes:seconds, each at least two digits; hours unbounded.
  static std::string GetFormattedTime(int t);
  // Hides the panel after 0.2 s, resuming a game left bare; guarded.
  void CloseBtnListener();
  // Shows the help panel over this one after 0.2 s; guarded.
  void ScoreFn();
  Sequence GoToPage(int i);
  // Resets the six figures (games played to 1); no guard, no click.
  void ResetStat();
  // The reset button: asks first, over the figures; guarded.
  void AskReset();
  // The question's answers: reset and show the figures, or keep them.
  void ConfirmReset();
  void CancelReset();
  // Hides the question; whether it was shown.
  bool CloseResetQuestion();

  // The question asked before a reset.
  Node* resetQuestion = nullptr;

 private:
  void WriteFigures();
};

}  // namespace velmora
