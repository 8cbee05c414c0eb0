#include "platform/Ui.h"

#include "platform/Node.h"

namespace velmora {

void Image::SetNativeSize() {
  if (picture) GetNode().sizeDelta = {picture->width, picture->height};
}

namespace {
// Darkens the node's own image while its button is held.
void SetPressedTint(Node& n, bool pressed) {
  if (auto* img = n.GetComponent<Image>()) {
    const float v = pressed ? 0.82f : 1.0f;
    img->color.r = img->color.g = img->color.b = v;
  }
}
}  // namespace

void Button::OnPointerDown(const PointerEvent&) {
  if (pressedLook && interactable) SetPressedTint(GetNode(), true);
}

void Button::OnPointerUp(const PointerEvent&) {
  if (pressedLook) SetPressedTint(GetNode(), false);
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable && IsActiveAndEnabled() && onClick) onClick();
}

}  // namespace velmora
