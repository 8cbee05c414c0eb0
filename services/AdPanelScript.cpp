/*
 * Shows a picture with a callback to run on closing. The button and a held back key both end in
 * CloseBtn, which ignores calls once the node is inactive.
 */
#include "services/AdPanelScript.h"

#include "game/GameScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "screens/PanelAccess.h"

namespace velmora {

void AdPanelScript::Update() {
  const Device& device = GetEngine().GetDevice();
  if (device.IsPhonePlatform() && device.BackKeyHeld()) CloseBtn();
}

void AdPanelScript::Show(PictureRef shown, std::function<void()> closed) {
  if (picture) picture->picture = std::move(shown);
  closed_ = std::move(closed);
  GetNode().SetActive(true);
}

void AdPanelScript::CloseBtn() {
  if (!GetNode().ActiveSelf()) return;
  access.PlayClick();
  GetNode().SetActive(false);
  if (picture) picture->picture.reset();
  // The callback is taken out of the member before it runs, so one that calls Show again does not
  // have its new callback wiped.
  std::function<void()> closed = std::move(closed_);
  closed_ = nullptr;
  if (GameScript::Instance) GameScript::Instance->ServiceScreenClosed();
  if (closed) closed();
}

}  // namespace velmora
