/*
 * Handles the back key on the home screen: it closes help if that shows, and otherwise asks for
 * the exit panel after a short wait. isPopupActive keeps a held key from asking twice; closing
 * either panel through BtnListener starts the delayed clear, and a new request cancels a clear
 * still pending.
 */
#include "screens/AndroidBackHome.h"

#include "platform/Engine.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

namespace {
// AndroidBackExit passes 0 as a plain number, so kStay must keep that value.
enum HomeCode { kStay = 0, kQuit = 1, kCloseHelp = 2 };
}  // namespace

void AndroidBackHome::Update() {
  const Device& device = GetEngine().GetDevice();
  if (!device.IsPhonePlatform() || !device.BackKeyHeld()) return;
  if (scenes && IsShown(scenes->HelpPanel)) {
    BtnListener(kCloseHelp);
  } else if (!isPopupActive) {
    // A clear still pending from closing help would drop this question's
    // flag while it is up, and each later back would close and re-ask it.
    StopPopupOff();
    isPopupActive = true;
    StartSequence(PopupOn(), "PopupOn");
  }
}

void AndroidBackHome::StartPopupOff() {
  // Stopping the earlier clear first makes the wait count from the latest close.
  StopPopupOff();
  popupOff_ = StartSequence(PopupOff(), "PopupOff");
}

void AndroidBackHome::StopPopupOff() {
  // An id of 0 means that no clear has been started or that the last one was stopped.
  if (popupOff_ != 0) StopSequence(popupOff_);
  popupOff_ = 0;
}

Sequence AndroidBackHome::PopupOn() {
  co_await Wait(screen_timings::kExitPanelShow);
  if (scenes) scenes->ExitVisibility(true);
}

Sequence AndroidBackHome::PopupOff() {
  co_await Wait(screen_timings::kHomePopupOff);
  isPopupActive = false;
}

void AndroidBackHome::BtnListener(int i) {
  switch (i) {
    case kStay:
      if (scenes) scenes->ExitVisibility(false);
      StartPopupOff();
      break;
    case kQuit:
      GetEngine().GetDevice().Quit();
      break;
    case kCloseHelp:
      if (scenes) scenes->HelpVisibility(false);
      StartPopupOff();
      break;
    default:
      break;
  }
}

}  // namespace velmora
