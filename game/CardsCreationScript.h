#pragma once
// Makes the 52 card objects of a deal, in deal order.

#include <functional>
#include <vector>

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
  // The cards of a given deal: order[p] is the deck card index at deal position p.
  void CreateCards(const std::vector<int>& order);
};

}  // namespace velmora
