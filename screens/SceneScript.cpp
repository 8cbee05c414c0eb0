/*
 * Maps each panel to a visibility call, and numeric panel codes to those calls. Every call changes
 * its own panel only, so a caller that replaces one panel with another must hide the first itself.
 * A panel pointer left null is skipped.
 */
#include "screens/SceneScript.h"

#include "game/Codes.h"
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
  // Codes only show panels, never hide them. The home, game, exit and hider panels have no case
  // here and are reached through their own methods; an unmatched number falls to the default and
  // changes nothing.
  switch (static_cast<PanelCode>(code)) {
    case PanelCode::HowTo: HowToVisibility(true); break;
    case PanelCode::Confirm: ConfirmVisibility(true); break;
    case PanelCode::Settings: SettingsVisibility(true); break;
    case PanelCode::Stats: StatVisibility(true); break;
    case PanelCode::Help: HelpVisibility(true); break;
    case PanelCode::Rate: RateVisibility(true); break;
    case PanelCode::Win: WinVisibility(true); break;
    default: break;
  }
}

}  // namespace velmora
