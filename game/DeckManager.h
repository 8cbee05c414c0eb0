#pragma once
// Owns the 52 card objects of the current deal and the index lists the rest
// of the game names cards by.

#include <vector>

#include "platform/Component.h"

namespace velmora {

class Card;
class Node;

class DeckManager : public Component {
 public:
  std::vector<int> dealerDeckArray;
  std::vector<int> topDeckArray;
  std::vector<int> closeDeckArray;
  std::vector<Card*> cardsList;  // entry p: the card at deal position p
  Node* dealerDeck = nullptr;
  Node* MainCardsParent = nullptr;

  // Destroys every card object and empties the four lists.
  void CleanOldCards();
};

}  // namespace velmora
