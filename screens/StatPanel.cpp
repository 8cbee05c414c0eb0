/*
 * Reads six stored figures and writes them as text, once on opening and then in a loop that runs
 * until isScreenActive is cleared. The close and score buttons take canPress and share one delayed
 * sequence, which frees the guard before changing panels. Resetting goes through a question laid
 * over the figures: asking needs the guard open but does not take it, and either answer hides the
 * question again.
 */
#include "screens/StatPanel.h"

#include <array>
#include <cstdlib>

#include "game/GameScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"
#include "screens/AndroidBackGame.h"
#include "screens/PanelAccess.h"
#include "screens/PressGuard.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

namespace {

// Pads 7 to "07" and leaves 12 or 123 alone. The value must not be negative: -5 would come out as
// "0-5".
std::string TwoDigits(long long v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

}  // namespace

void StatPanel::OnEnable() {
  canPress = true;
  // A question left open at the last showing is put away, so the panel starts with the plain
  // figures.
  CloseResetQuestion();
  isScreenActive = true;
  StartSequence(SetVals(), "SetVals");
}

Sequence StatPanel::SetVals() {
  // The flag is read only between waits, so after it is cleared the loop can linger for up to one
  // refresh period, but it writes nothing more.
  while (isScreenActive) {
    WriteFigures();
    co_await Wait(screen_timings::kStatRefresh);
  }
}

void StatPanel::WriteFigures() {
  const Prefs prefs(GetEngine().Prefs());
  const int played = prefs.Get(Key::TotalPlayed);
  const int wins = prefs.Get(Key::TotalWins);
  const int bestScore = prefs.Get(Key::BestScore);
  const int leastMoves = prefs.Get(Key::LeastMoves);
  const int bestTime = prefs.Get(Key::BestTime);
  const int globalTime = prefs.Get(Key::GlobalTime);
  // The order must match that of txtVals, since the two are paired by position; a shorter txtVals
  // drops the last figures.
  const std::array<std::string, 6> texts{
      std::to_string(wins),          std::to_string(played),   std::to_string(bestScore),
      std::to_string(leastMoves),    GameScript::SetTime(bestTime), GetFormattedTime(globalTime),
  };
  for (size_t i = 0; i < texts.size() && i < txtVals.size(); ++i)
    if (txtVals[i]) txtVals[i]->text = texts[i];
}

// Works on the magnitude in a wider type, because the lowest int has no positive counterpart. For
// example, 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
std::string StatPanel::GetFormattedTime(int t) {
  // As GameScript::SetTime: one sign in front of a time below zero.
  const long long magnitude = std::llabs(static_cast<long long>(t));
  return (t < 0 ? "-" : "") + TwoDigits(magnitude / 3600) + ":" + TwoDigits(magnitude / 60 % 60) + ":" +
         TwoDigits(magnitude % 60);
}

void StatPanel::CloseBtnListener() {
  if (!TakePress(canPress)) return;
  access.PlayClick();
  isScreenActive = false;
  StartSequence(GoToPage(0), "GoToPage");
}

void StatPanel::ScoreFn() {
  if (!TakePress(canPress)) return;
  access.PlayClick();
  StartSequence(GoToPage(1), "GoToPage");
}

Sequence StatPanel::GoToPage(int i) {
  co_await Wait(screen_timings::kPanelLeave);
  canPress = true;
  SceneScript* scenes = access.scenes;
  if (!scenes) co_return;
  // Page 0 closes this panel; any other number lays the help panel over it. In that case the
  // refresh loop keeps running, as only the close button clears isScreenActive.
  if (i != 0) {
    scenes->HelpVisibility(true);
    co_return;
  }
  scenes->StatVisibility(false);
  if (AndroidBackGame* back = access.gameBack) back->ResumeIfTableBare();
}

void StatPanel::ResetStat() {
  Prefs prefs(GetEngine().Prefs());
  prefs.Set(Key::TotalPlayed, 1);
  prefs.Set(Key::TotalWins, 0);
  prefs.Set(Key::BestScore, 0);
  prefs.Set(Key::LeastMoves, 0);
  prefs.Set(Key::BestTime, 0);
  prefs.Set(Key::GlobalTime, 0);
}

void StatPanel::AskReset() {
  if (!canPress || !resetQuestion) return;
  access.PlayClick();
  resetQuestion->SetActive(true);
}

void StatPanel::ConfirmReset() {
  access.PlayClick();
  ResetStat();
  // Shows the reset values at once instead of leaving the old ones up until the next refresh.
  WriteFigures();
  CloseResetQuestion();
}

void StatPanel::CancelReset() {
  access.PlayClick();
  CloseResetQuestion();
}

bool StatPanel::CloseResetQuestion() {
  if (!resetQuestion || !resetQuestion->ActiveSelf()) return false;
  resetQuestion->SetActive(false);
  return true;
}

}  // namespace velmora
