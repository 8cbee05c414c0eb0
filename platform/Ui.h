#pragma once
// The drawable components: pictures, texts and buttons.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Picture.h"

namespace velmora {

// Something drawn in its node's rectangle; it can take pointer input.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  void SetAlpha(float a) { color.a = a; }
};

// Draws a picture stretched over the node's rectangle, tinted by color.
class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(PictureRef p) : picture(std::move(p)) {}
  PictureRef picture;
  // Images with the same silhouette tag have one outline: an opaque one drawn
  // exactly over another hides it, and the renderer skips the hidden one (a
  // pile of cards costs one card).
  std::string silhouette;
  // Sizes the node to the picture's natural size.
  void SetNativeSize();
  Drawn DrawnAs() const override { return Drawn::Picture; }
};

enum class VAlign { Top, Middle, Bottom };

// Draws a text inside the node's rectangle.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 32;  // in the node's units
  bool bold = false;
  TextAlign align = TextAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;  // break lines at the rectangle's width
  float lineSpacing = 1.2f;
  Drawn DrawnAs() const override { return Drawn::Text; }
};

// Calls onClick when a press and release both land on it.
class Button : public Component, public PointerTarget {
 public:
  std::function<void()> onClick;
  bool interactable = true;
  // Dims the node's image while pressed, for feedback.
  bool pressedLook = false;
  // Grows the node a little while the pointer hovers over it.
  bool hoverLook = true;
  // Whether the cursor becomes a hand over it (not over a panel's backdrop).
  bool showsHand = true;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnDisable() override { OnPointerExit(); }
  bool Pressable() const override { return showsHand && interactable && IsActiveAndEnabled(); }
  bool Hovered() const { return hovered_; }

 private:
  bool hovered_ = false;
};

}  // namespace velmora
