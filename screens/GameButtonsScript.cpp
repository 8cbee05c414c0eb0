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
    PlayClick();
    game->ShowMenu(i);
  } else if (i == kUndoButton) {
    PlayClick();
    game->UndoListener();
  }
}

}  // namespace velmora
