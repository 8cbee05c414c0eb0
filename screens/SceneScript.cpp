#include "screens/SceneScript.h"

#include "platform/Node.h"

namespace velmora {

namespace {
void SetVisible(Node* panel, bool e) {
  if (panel) panel->SetActive(e);
}
}  // namespace

void SceneScript::HiderVisibility(bool e) { SetVisible(HiderPanel, e); }
void SceneScript::HelpVisibility(bool e) { SetVisible(HelpPanel, e); }
void SceneScript::HowToVisibility(bool e) { SetVisible(HowToPanel, e); }
void SceneScript::SettingsVisibility(bool e) { SetVisible(SettingsPanel, e); }
void SceneScript::ConfirmVisibility(bool e) { SetVisible(ConfirmPanel, e); }
void SceneScript::StatVisibility(bool e) { SetVisible(StatPanel, e); }
void SceneScript::HomeVisibility(bool e) { SetVisible(HomePanel, e); }
void SceneScript::GameVisibility(bool e) { SetVisible(GamePanel, e); }
void SceneScript::WinVisibility(bool e) { SetVisible(WinPanel, e); }
void SceneScript::RateVisibility(bool e) { SetVisible(RatePanel, e); }
void SceneScript::ExitVisibility(bool e) { SetVisible(ExitPanel, e); }

void SceneScript::ShowPanelCode(int code) {
  switch (code) {
    case 0: HowToVisibility(true); break;
    case 1: ConfirmVisibility(true); break;
    case 2: SettingsVisibility(true); break;
    case 3: StatVisibility(true); break;
    case 4: HelpVisibility(true); break;
    case 5: RateVisibility(true); break;
    case 6: WinVisibility(true); break;
    default: break;
  }
}

}  // namespace velmora
