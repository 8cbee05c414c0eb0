/*
 * Builds screen objects by adding child nodes and attaching components to them. Stretch and Place
 * create the child and set its layout, AddImage and AddText attach what it draws, and the label
 * and button builders combine these. PictureOnFirstShow instead puts off making a picture until
 * its node is enabled.
 */
#include "scene/Widgets.h"

namespace velmora::widgets {

Node& Stretch(Node& parent, std::string name) {
  Node& n = parent.AddChild(std::move(name));
  // Anchors on opposite corners with a zero size delta make the child follow the parent's size.
  n.anchorMin = {0, 0};
  n.anchorMax = {1, 1};
  n.sizeDelta = {0, 0};
  n.anchoredPosition = {0, 0};
  return n;
}

Node& Place(Node& parent, std::string name, Vec2 pos, Vec2 size, Vec2 anchor) {
  Node& n = parent.AddChild(std::move(name));
  n.anchorMin = anchor;
  n.anchorMax = anchor;
  n.sizeDelta = size;
  n.anchoredPosition = pos;
  return n;
}

Image& AddImage(Node& node, PictureRef picture, bool takesPointer) {
  Image& img = node.AddComponent<Image>(std::move(picture));
  img.raycastTarget = takesPointer;
  return img;
}

Text& AddText(Node& node, std::string text, float size, Color color, bool bold, TextAlign align) {
  Text& t = node.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  t.align = align;
  return t;
}

Text& Label(Node& parent, std::string name, Vec2 pos, Vec2 size, std::string text, float fontSize, Color color,
            bool bold, TextAlign align) {
  Node& n = Place(parent, std::move(name), pos, size);
  return AddText(n, std::move(text), fontSize, color, bold, align);
}

Node& MakeButton(Node& parent, std::string name, Vec2 pos, Vec2 size, PictureRef background, PictureRef icon,
                 std::function<void()> onClick, Vec2 anchor) {
  Node& n = Place(parent, std::move(name), pos, size, anchor);
  // The background takes the pointer for the Button on the same node, while the icon below is told
  // not to.
  AddImage(n, std::move(background));
  Button& b = n.AddComponent<Button>();
  b.onClick = std::move(onClick);
  b.pressedLook = true;
  // The icon may be null, as it is for TextButton. Otherwise it gets 60% of the button each way:
  // 100 by 80 gives 60 by 48.
  if (icon) {
    Node& i = Place(n, n.Name() + "Icon", {0, 0}, {size.x * 0.6f, size.y * 0.6f});
    AddImage(i, std::move(icon), false);
  }
  return n;
}

Node& TextButton(Node& parent, std::string name, Vec2 pos, Vec2 size, PictureRef background, std::string caption,
                 float fontSize, Color textColor, std::function<void()> onClick) {
  Node& n = MakeButton(parent, std::move(name), pos, size, std::move(background), nullptr, std::move(onClick));
  Node& t = Stretch(n, n.Name() + "Caption");
  AddText(t, std::move(caption), fontSize, textColor, true);
  return n;
}

void PictureOnFirstShow::OnEnable() {
  if (!make) return;
  if (Image* image = GetNode().GetComponent<Image>()) image->picture = make();
  // Dropping the function makes later enables do nothing and releases what it captured. This
  // happens even when the node has no Image, in which case it was not called.
  make = nullptr;
}

}  // namespace velmora::widgets
