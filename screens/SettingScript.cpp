/*
 * Writes each choice to the stored preferences, applies it to the running table where one exists,
 * and redraws the markers from the store. No copy of the settings is kept here, so the markers
 * follow the stored values. The three leaving buttons share canPress: the first press takes it, a
 * short wait runs, and the sequence frees it before changing panels. The toggles and theme buttons
 * do not look at that guard.
 */
#include "screens/SettingScript.h"

#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "layout/BackgroundScript.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "screens/PanelAccess.h"
#include "screens/PressGuard.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

namespace {

enum Toggle { kAutoMove = 0, kReminder = 1, kLeftHand = 2, kWinnableOnly = 3 };

void SetShown(const std::vector<Node*>& markers, int i, bool shown) {
  // An index outside the list, or an empty slot, is ignored, so a stored value can be passed in
  // unchecked.
  if (i >= 0 && i < int(markers.size()) && markers[i]) markers[i]->SetActive(shown);
}

}  // namespace

void SettingScript::OnEnable() {
  canPress = true;
  SetFaces();
}

void SettingScript::SetFaces() {
  const Prefs prefs(GetEngine().Prefs());
  SetShown(toggleOnImages, kAutoMove, prefs.Get(Key::AutoMove) == 1);
  SetShown(toggleOnImages, kReminder, prefs.Get(Key::Notif) == 1);
  SetShown(toggleOnImages, kLeftHand, prefs.Get(Key::LeftHand) == 1);
  SetShown(toggleOnImages, kWinnableOnly, prefs.Get(Key::WinnableOnly) == 1);
  // Both face markers are cleared before the stored one is lit, which leaves at most one of them
  // on after a change.
  SetShown(cardOnImages, 0, false);
  SetShown(cardOnImages, 1, false);
  SetShown(cardOnImages, prefs.Get(Key::CardFace), true);
  if (GameScript::Instance) GameScript::Instance->SetNotifFace();
}

void SettingScript::ToggleListener(int i) {
  access.PlayClick();
  Prefs prefs(GetEngine().Prefs());
  if (i == kReminder) prefs.Toggle(Key::Notif);
  if (i == kAutoMove) prefs.Toggle(Key::AutoMove);
  // Takes effect from the next random deal.
  if (i == kWinnableOnly) prefs.Toggle(Key::WinnableOnly);
  if (i == kLeftHand) {
    prefs.Toggle(Key::LeftHand);
    // The table under the panel takes the other hand's places at once.
    if (MasterScript::Instance) MasterScript::Instance->AlignPlaceHolders(1);
  }
  // Runs for an unknown i too: nothing has flipped then, and the markers are simply redrawn as
  // they were.
  SetFaces();
}

void SettingScript::CardFaceBtnListener(int i) {
  access.PlayClick();
  Prefs(GetEngine().Prefs()).Set(Key::CardFace, i);
  if (MasterScript::Instance) MasterScript::Instance->SetCardsTheme(1);
  SetFaces();
}

void SettingScript::BackgroundListener(int i) {
  access.PlayClick();
  Prefs(GetEngine().Prefs()).Set(Key::BackgroundInFocus, i);
  if (MasterScript::Instance && MasterScript::Instance->_backgroundScript)
    MasterScript::Instance->_backgroundScript->SetTheme();
  SetFaces();
}

bool SettingScript::TakePress() {
  // The namespace must be spelled out, since the plain name would find this member and hide the
  // free function. The click comes after the guard, so an ignored press is silent.
  if (!velmora::TakePress(canPress)) return false;
  access.PlayClick();
  return true;
}

void SettingScript::CloseListener() {
  if (TakePress()) StartSequence(CloseCall(), "CloseCall");
}

void SettingScript::StatBtnFn() {
  if (TakePress()) StartSequence(StatCall(), "StatCall");
}

void SettingScript::HowToBtnFn() {
  if (TakePress()) StartSequence(HowToCall(), "HowToCall");
}

Sequence SettingScript::CloseCall() {
  co_await Wait(screen_timings::kSettingsLeave);
  canPress = true;
  if (SceneScript* scenes = access.scenes) scenes->SettingsVisibility(false);
  if (GameScript::Instance) GameScript::Instance->RemovePause();
}

Sequence SettingScript::StatCall() {
  co_await Wait(screen_timings::kSettingsLeave);
  // This panel stays shown beneath the statistics, so no new OnEnable can be counted on to free
  // the guard; without this line its leaving buttons would stay dead.
  canPress = true;
  if (SceneScript* scenes = access.scenes) scenes->StatVisibility(true);
}

Sequence SettingScript::HowToCall() {
  co_await Wait(screen_timings::kSettingsLeave);
  canPress = true;
  if (SceneScript* scenes = access.scenes) {
    // The game is not resumed here, unlike in CloseCall: the how-to panel takes over, and its done
    // button sends the close code that does it.
    scenes->SettingsVisibility(false);
    scenes->HowToVisibility(true);
  }
}

}  // namespace velmora
