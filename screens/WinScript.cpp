/*
 * Copies the game's score, moves and time into the texts each time the panel is enabled, then
 * waits for its button. A press takes canPress, and after the leave delay the sequence frees it,
 * hides the panel and starts a normal game. Without a game instance the texts keep what they had.
 */
#include "screens/WinScript.h"

#include <string>

#include "game/GameScript.h"
#include "platform/Ui.h"
#include "screens/PanelAccess.h"
#include "screens/PressGuard.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

namespace {
void SetText(Text* t, std::string s) {
  if (t) t->text = std::move(s);
}
}  // namespace

void WinScript::OnEnable() {
  canPress = true;
  ShowFigures();
}

void WinScript::ShowFigures() {
  const GameScript* game = GameScript::Instance;
  if (!game) return;
  SetText(scoreText, std::to_string(game->score));
  SetText(movesText, std::to_string(game->totalMoves));
  SetText(timeText, GameScript::SetTime(game->timeToSolve));
}

void WinScript::BtnListener() {
  if (!TakePress(canPress)) return;
  access.PlayClick();
  StartSequence(NextGameDelay(), "NextGame");
}

Sequence WinScript::NextGameDelay() {
  co_await Wait(screen_timings::kPanelLeave);
  canPress = true;
  if (SceneScript* scenes = access.scenes) scenes->WinVisibility(false);
  if (GameScript::Instance) GameScript::Instance->NormalGame();
}

}  // namespace velmora
