#pragma once
// Turns the pointer on one card into a draw, a pick-up, a tap or a drop.

#include "game/rules/Table.h"
#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Input.h"

namespace velmora {

class Card;
class ImageHolder;
class Node;

class CardTouchHandler : public Component, public PointerTarget {
 public:
  ImageHolder* _imageHolder = nullptr;
  float magnetOffset = 40;
  Vec3 origPos;
  bool isDragging = false;
  Vec3 _newPosition;
  Node* _rectTransform = nullptr;
  Vec3 _lastMousePosition;
  Card* _card = nullptr;
  // Lift the card while it is held.
  bool liftWhileHeld = true;

  void Start() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override { ShowPairHint(nullptr); }

 private:
  // The card the held one would pair with where it hovers now, or null.
  Card* PartnerUnder();
  void ShowPairHint(Card* partner);
  Card* hinted_ = nullptr;
  // The live table, read again at each drag notification into the same storage.
  rules::Table table_;
  // Finds the card's rectangle, card and image holder on its screen object.
  void CacheParts();
};

}  // namespace velmora
