#pragma once
// Makes the 52 card objects of a deal, in deal order.

#include <functional>

#include "platform/Component.h"

namespace velmora {

class CardImageManager;
class Card;
class Node;

class CardsCreationScript : public Component {
 public:
  CardImageManager* _cardImageManager = nullptr;
  // Builds one card object (the "card" template) under a parent; set by the scene.
  std::function<Card&(Node& parent)> cardTemplate;

  void CreateCards();
};

}  // namespace velmora
