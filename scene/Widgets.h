#pragma once
// Small builders for the scene's screen objects: stretched panels, images,
// texts and buttons.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Ui.h"

namespace velmora::widgets {

inline constexpr Color kCream = Rgb(250, 244, 228);
inline constexpr Color kGold = Rgb(244, 203, 110);
inline constexpr Color kInk = Rgb(38, 40, 46);
inline constexpr Color kMuted = Rgb(196, 204, 198);

// A child that fills its parent.
Node& Stretch(Node& parent, std::string name);
// A child of the given size at a local position, anchored at the parent's
// point `anchor` (0..1 each way).
Node& Place(Node& parent, std::string name, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
Image& AddImage(Node& node, PictureRef picture, bool takesPointer = true);
Text& AddText(Node& node, std::string text, float size, Color color, bool bold = false,
              TextAlign align = TextAlign::Center);
// A labelled text child of the given size.
Text& Label(Node& parent, std::string name, Vec2 pos, Vec2 size, std::string text, float fontSize,
            Color color = kCream, bool bold = false, TextAlign align = TextAlign::Center);
// A button: a background picture with an optional centred icon child.
Node& MakeButton(Node& parent, std::string name, Vec2 pos, Vec2 size, PictureRef background, PictureRef icon,
                 std::function<void()> onClick, Vec2 anchor = {0.5f, 0.5f});
// A pill button with a text caption.
Node& TextButton(Node& parent, std::string name, Vec2 pos, Vec2 size, PictureRef background, std::string caption,
                 float fontSize, Color textColor, std::function<void()> onClick);

// Gives its node's image a picture the first time the node shows: for a
// picture that takes a while to make and may never be seen.
class PictureOnFirstShow : public Component {
 public:
  std::function<PictureRef()> make;
  void OnEnable() override;
};

}  // namespace velmora::widgets
