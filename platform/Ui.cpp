#include "platform/Ui.h"

#include "platform/Node.h"

namespace velmora {

void Image::SetNativeSize() {
  if (picture) GetNode().sizeDelta = {picture->width, picture->height};
}

namespace {
// Darkens the node's own image while its button is held.
void SetTint(Node& n, float v) {
  if (auto* img = n.GetComponent<Image>()) img->color.r = img->color.g = img->color.b = v;
}
constexpr float kPressedTint = 0.82f;
// A hovered button stands this much larger: a tint cannot brighten (the
// renderers multiply), and a lift reads as "this one" on every picture.
constexpr float kHoverGrowth = 1.06f;
void Grow(Node& n, float factor) {
  n.scale.x *= factor;
  n.scale.y *= factor;
}
}  // namespace

void Button::OnPointerDown(const PointerEvent&) {
  if (pressedLook && interactable) SetTint(GetNode(), kPressedTint);
}

void Button::OnPointerUp(const PointerEvent&) {
  if (pressedLook) SetTint(GetNode(), 1.0f);
}

void Button::OnPointerEnter() {
  if (hovered_ || !hoverLook || !Pressable()) return;
  hovered_ = true;
  Grow(GetNode(), kHoverGrowth);
}

void Button::OnPointerExit() {
  if (!hovered_) return;
  hovered_ = false;
  Grow(GetNode(), 1.0f / kHoverGrowth);
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable && IsActiveAndEnabled() && onClick) onClick();
}

}  // namespace velmora
