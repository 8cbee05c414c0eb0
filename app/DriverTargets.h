#pragma once
// What a driver's command points at, found in the scene without throwing:
// a card named "card N", "slot S", "stock" or "waste", the point a tap or a
// drag takes on it, and a shown button by its object's name. The headless
// driver and the page's driver share these.

#include <string>

#include "platform/Geometry.h"

namespace velmora {

class Card;
class Node;
struct Scene;

struct CardLookup {
  Card* card = nullptr;
  std::string error;     // why there is no card
  bool badLine = false;  // the words are wrong, not the table
};

// kind is "card", "slot", "stock" or "waste"; n is the number the first two take.
CardLookup FindCard(const Scene& scene, const std::string& kind, long long n);
// Whether the kind takes a number.
bool CardKindTakesNumber(const std::string& kind);
// The card's centre, or with tapPoint the point halfway up to its top edge,
// which the next row never covers; world pixels.
Vec2 CardPoint(const Card& card, bool tapPoint);
// The visible, active object of that name that takes clicks; null when none.
Node* FindButton(Node& root, const std::string& name);
// The centre of a node's rectangle in world pixels.
Vec2 NodeCentre(const Node& node);

}  // namespace velmora
