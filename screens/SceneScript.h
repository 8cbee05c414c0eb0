#pragma once
// The panel switchboard: the only way panels are shown and hidden.

#include "platform/Component.h"

namespace velmora {

class Node;

class SceneScript : public Component {
 public:
  Node* HomePanel = nullptr;
  Node* GamePanel = nullptr;
  Node* HelpPanel = nullptr;
  Node* SettingsPanel = nullptr;
  Node* ConfirmPanel = nullptr;
  Node* StatPanel = nullptr;
  Node* WinPanel = nullptr;
  Node* RatePanel = nullptr;
  Node* ExitPanel = nullptr;
  Node* HowToPanel = nullptr;
  Node* HiderPanel = nullptr;
  // The services' own screens; they take the back key while shown.
  Node* AdPanel = nullptr;
  Node* LeaderboardPanel = nullptr;

  void HiderVisibility(bool e);
  void HelpVisibility(bool e);
  void HowToVisibility(bool e);
  void SettingsVisibility(bool e);
  void ConfirmVisibility(bool e);
  void StatVisibility(bool e);
  void HomeVisibility(bool e);
  void GameVisibility(bool e);
  void WinVisibility(bool e);
  void RateVisibility(bool e);
  void ExitVisibility(bool e);
  // Shows the panel of a panel code 0..6; other codes show nothing.
  void ShowPanelCode(int code);
};

}  // namespace velmora
