/*
 * Turns a held back key on phones into code 0 of the AndroidBackHome on the home panel, so hiding
 * the exit panel and clearing its flag stay in one place.
 */
#include "screens/AndroidBackExit.h"

#include "platform/Engine.h"
#include "screens/AndroidBackHome.h"
#include "screens/SceneScript.h"

namespace velmora {

void AndroidBackExit::Update() {
  const Device& device = GetEngine().GetDevice();
  if (device.IsPhonePlatform() && device.BackKeyHeld()) MoveBack();
}

void AndroidBackExit::MoveBack() {
  if (!scenes || !scenes->HomePanel) return;
  if (auto* home = scenes->HomePanel->GetComponent<AndroidBackHome>()) home->BtnListener(0);
}

}  // namespace velmora
