/*
 * Lays the pyramid's placeholders out row by row from an apex whose position depends on
 * orientation and hand. On request, during a running game, the cards still in their slots are sent
 * to the same targets.
 */
#include "layout/TopPlaceAlignmentScript.h"

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "game/rules/Table.h"
#include "layout/Metrics.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {

constexpr int kRows = rules::kPyramidRows;
constexpr float kApexYPortrait = 390;
constexpr float kApexYLandscape = 240;

// The card that still lies in this slot, or null when it was removed.
Node* CardStillInSlot(const TopPlaceHolderData* slot) {
  const MasterScript* master = MasterScript::Instance;
  if (!slot || slot->IsEmpty || !master || !master->_deckManager) return nullptr;
  const auto& cards = master->_deckManager->cardsList;
  // The negative test must precede the cast to size_t, which would turn -1 into a huge index. A
  // null entry counts as no card.
  if (slot->CardHolded < 0 || slot->CardHolded >= int(cards.size()) || !cards[size_t(slot->CardHolded)])
    return nullptr;
  return &cards[size_t(slot->CardHolded)]->GetNode();
}

}  // namespace

void TopPlaceAlignmentScript::OnEnable() { AlignPlaces(0); }

void TopPlaceAlignmentScript::AlignPlaces(int k) {
  const Prefs prefs(GetEngine().Prefs());
  const bool portrait = prefs.Get(Key::Orient) == 0;
  const bool leftHand = prefs.Get(Key::LeftHand) != 0;
  const float x0 = portrait ? 0 : (leftHand ? metrics::kPyramidOffsetLandscape : -metrics::kPyramidOffsetLandscape);
  const float y0 = portrait ? kApexYPortrait : kApexYLandscape;
  const bool moveCards = k == 1 && game && game->gameState == GameScript::GameState::playing;

  Tweens& tweens = GetEngine().Tween();
  for (int r = 0; r < kRows; ++r) {
    for (int j = 0; j <= r; ++j) {
      // The slot number doubles as the child index, so the placeholders must stay this node's
      // children in slot order.
      const int s = rules::FirstSlotOfRow(r) + j;
      Node* placeholder = GetNode().Child(s);
      if (!placeholder) continue;
      // Each row starts half a card step further left and one row step lower. Row 2 in portrait
      // gets x -100, 0 and 100 at y 390 - 120 = 270.
      const Vec3 target{x0 - metrics::kCardStep * 0.5f * float(r) + metrics::kCardStep * float(j),
                        y0 - metrics::kRowStep * float(r), 0};
      tweens.MoveLocal(*placeholder, target, 0);
      if (!moveCards) continue;
      if (Node* card = CardStillInSlot(placeholder->GetComponent<TopPlaceHolderData>()))
        tweens.MoveLocal(*card, target, 0);
    }
  }
}

}  // namespace velmora
