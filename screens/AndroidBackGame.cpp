/*
 * Decides what the back key does during a game and carries out the close codes of the panels over
 * the table. Update looks for the first open panel and passes its code to BtnListener; with none
 * open it starts PopupOn, which asks for the confirmation panel after a wait. isPopupActive blocks
 * further requests until PopupOff clears it.
 */
#include "screens/AndroidBackGame.h"

#include "game/Codes.h"
#include "game/GameScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"
#include "screens/StatPanel.h"

namespace velmora {

namespace {

constexpr int kHelp = Code(CloseCode::Help);
constexpr int kConfirm = Code(CloseCode::Confirm);
constexpr int kSettings = Code(CloseCode::Settings);
constexpr int kHowTo = Code(CloseCode::HowTo);
constexpr int kWin = Code(CloseCode::Win);
constexpr int kRate = Code(CloseCode::Rate);
constexpr int kStat = Code(CloseCode::Stats);
constexpr int kWinPanelCode = Code(PanelCode::Win);

// The panel the back key closes first, as its close code; -1 when none is up.
int FirstOpenPanel(const SceneScript& s) {
  // The order of these tests is the precedence. With help open over the settings, one back closes
  // help and the next closes the settings.
  if (IsShown(s.HelpPanel)) return kHelp;
  if (IsShown(s.ConfirmPanel)) return kConfirm;
  if (IsShown(s.StatPanel)) return kStat;
  if (IsShown(s.SettingsPanel)) return kSettings;
  if (IsShown(s.HowToPanel)) return kHowTo;
  if (IsShown(s.WinPanel)) return kWin;
  if (IsShown(s.RatePanel)) return kRate;
  return -1;
}

// A won game's table offers no question: its own panels follow.
bool GameWon() {
  return GameScript::Instance && GameScript::Instance->gameState == GameScript::GameState::gamewon;
}

void Resume() {
  if (GameScript::Instance) GameScript::Instance->RemovePause();
}

}  // namespace

void AndroidBackGame::Update() {
  const Device& device = GetEngine().GetDevice();
  if (!device.IsPhonePlatform() || !device.BackKeyHeld()) return;
  // While an ad or the leaderboard shows, back does nothing here, even if another panel is open as
  // well.
  if (scenes && (IsShown(scenes->AdPanel) || IsShown(scenes->LeaderboardPanel))) return;
  const int code = scenes ? FirstOpenPanel(*scenes) : -1;
  if (code >= 0) {
    BtnListener(code);
  } else if (!isPopupActive && !GameWon()) {
    // Set before the wait starts, since Update runs again with the key still held and would
    // otherwise start a second request.
    isPopupActive = true;
    StartSequence(PopupOn(), "PopupOn");
  }
}

Sequence AndroidBackGame::PopupOn() {
  co_await Wait(screen_timings::kGameBackRequest);
  if (GameScript::Instance) GameScript::Instance->BottomBtnListener(Code(PanelCode::Confirm));
}

void AndroidBackGame::BtnListener(int i) {
  if (!scenes) return;
  GameScript* game = GameScript::Instance;
  switch (i) {
    case kHelp:
      scenes->HelpVisibility(false);
      ResumeIfTableBare();
      break;
    case kConfirm:
      scenes->ConfirmVisibility(false);
      Resume();
      break;
    case kSettings:
      scenes->SettingsVisibility(false);
      Resume();
      break;
    case kHowTo:
      scenes->HowToVisibility(false);
      Resume();
      break;
    case kWin:
      scenes->WinVisibility(false);
      StartPopupOff();
      if (game) game->NormalGame();
      break;
    case kRate:
      scenes->RateVisibility(false);
      StartPopupOff();
      // Closing the rating panel leads on to the win panel, not back to play.
      if (game) game->ShowMenu(kWinPanelCode);
      break;
    case kStat: {
      // A question over the figures closes first, as its cancel does.
      StatPanel* stats = scenes->StatPanel ? scenes->StatPanel->GetComponent<StatPanel>() : nullptr;
      // If a question was open, only that is closed; the statistics stay up until the next back.
      if (stats && stats->CloseResetQuestion()) break;
      scenes->StatVisibility(false);
      ResumeIfTableBare();
      break;
    }
    default:
      break;
  }
}

void AndroidBackGame::ResumeIfTableBare() {
  // Call this after hiding the panel, or FirstOpenPanel would still find it and the game would
  // stay paused. The GamePanel test keeps help closed on the home screen from resuming a game.
  if (scenes && IsShown(scenes->GamePanel) && FirstOpenPanel(*scenes) < 0) Resume();
}

Sequence AndroidBackGame::PopupOff() {
  co_await Wait(screen_timings::kGamePopupOff);
  isPopupActive = false;
}

void AndroidBackGame::SetPopUpFalse() { StartPopupOff(); }

void AndroidBackGame::StartPopupOff() { StartSequence(PopupOff(), "PopupOff"); }

}  // namespace velmora
