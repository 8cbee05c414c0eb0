#include "screens/GameButtonsScript.h"

#include "game/Codes.h"
#include "game/GameScript.h"
#include "screens/PanelAccess.h"

namespace velmora {

namespace {
constexpr int kLastPanelButton = Code(ButtonCode::Help);
constexpr int kUndoButton = Code(ButtonCode::Undo);
}  // namespace

void GameButtonsScript::ButtonsListener(int i) {
  GameScript* game = GameScript::Instance;
  if (!game || game->gameState != GameScript::GameState::playing) return;
  if (i >= 0 && i <= kLastPanelButton) {
    // Locked from the press until the panel shows: one panel at a time.
    game->BottomBtnListener(i);
  } else if (i == kUndoButton) {
    access.PlayClick();
    game->UndoListener();
  }
}

}  // namespace velmora
