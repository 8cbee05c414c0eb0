/*
 * Turns the words of a driver's command into a card, a button or a point in world pixels. FindCard
 * reduces each kind to an index into the deck's cardsList and puts a failure in the returned
 * CardLookup. The point functions map a spot in a node's own rectangle through its transform.
 */
#include "app/DriverTargets.h"

#include <vector>

#include "app/Readable.h"

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "game/rules/Table.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "scene/SceneBuilder.h"

namespace velmora {

bool CardKindTakesNumber(const std::string& kind) { return kind == "card" || kind == "slot"; }

CardLookup FindCard(const Scene& scene, const std::string& kind, long long n) {
  DeckManager& deck = *scene.deck;
  const GameScript& game = *scene.game;
  // The range is checked on the signed number before the cast, so a negative one gives an error
  // and not a huge index.
  auto byIndex = [&](long long i, const std::string& what) {
    CardLookup r;
    if (i < 0 || i >= (long long)deck.cardsList.size())
      r.error = "no such card: " + what;
    else
      r.card = deck.cardsList[size_t(i)];
    return r;
  };
  if (kind == "card") return byIndex(n, "card " + std::to_string(n));
  if (kind == "slot") {
    if (n < 0 || n > rules::kLastPyramidSlot) return {nullptr, "slot numbers run from 0 to 27", true};
    const TopPlaceHolderData* data = scene.master->SlotData(int(n));
    if (!data || data->IsEmpty || deck.cardsList.empty())
      return {nullptr, "no such card: slot " + std::to_string(n) + " is empty", false};
    return byIndex(data->CardHolded, "slot " + std::to_string(n));
  }
  if (kind == "stock") {
    // TopArrayCounter is the index of the waste's top card, so the stock's next card is one
    // further on: at -1 the waste is empty and entry 0 comes next.
    const int next = game.TopArrayCounter + 1;
    if (next < 0 || next >= int(deck.closeDeckArray.size()))
      return {nullptr, "no such card: the stock is empty", false};
    return byIndex(deck.closeDeckArray[size_t(next)], "stock");
  }
  if (kind == "waste") {
    const int top = game.TopArrayCounter;
    if (top < 0 || top >= int(deck.closeDeckArray.size())) return {nullptr, "no such card: the waste is empty", false};
    return byIndex(deck.closeDeckArray[size_t(top)], "waste");
  }
  return {nullptr, "unknown target '" + Readable(kind) + "': use card N, slot S, stock or waste", true};
}

Vec2 CardPoint(const Card& card, bool tapPoint) {
  const Node& n = card.GetNode();
  const Rect r = n.LocalRect();
  const Affine w = n.LocalToWorld();
  if (!tapPoint) return w.Apply({r.x + r.w / 2, r.y + r.h / 2});
  return w.Apply({r.x + r.w / 2, r.y + r.h * 0.75f});
}

Node* FindButton(Node& root, const std::string& name) {
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->ActiveSelf() || n->IsDestroyed()) continue;
    if (n->Name() == name) {
      const auto* b = n->GetComponent<Button>();
      // A node of the right name that takes no clicks does not end the search; its children are
      // still tried.
      if (b && b->interactable && b->IsActiveAndEnabled()) return n;
    }
    // Pushed last to first, so the first child is popped first and the earliest match in tree
    // order wins.
    for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->Child(i));
  }
  return nullptr;
}

Vec2 NodeCentre(const Node& n) {
  const Rect r = n.LocalRect();
  return n.LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

}  // namespace velmora
