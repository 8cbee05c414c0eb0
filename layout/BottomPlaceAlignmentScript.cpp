/*
 * Lays out the stock and waste placeholders, children 0 and 1 of its node, from coordinates chosen
 * by orientation and hand, and sets the buttons below the midpoint of the two. Enabling it leaves
 * the cards alone; with k = 1 the cards follow their placeholders and the game's selection is then
 * reset. GetX and GetY read the placeholders' local positions, not the chosen coordinates.
 */
#include "layout/BottomPlaceAlignmentScript.h"

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {

struct BottomPlaces {
  int stockX;
  int wasteX;
  int y;
};

// The left hand mirrors the right by changing the sign of both x values; y depends on the
// orientation alone.
BottomPlaces PlacesFor(bool portrait, bool leftHand) {
  if (portrait) return leftHand ? BottomPlaces{75, -75, -160} : BottomPlaces{-75, 75, -160};
  return leftHand ? BottomPlaces{-350, -500, 100} : BottomPlaces{350, 500, 100};
}

constexpr int kDrawBelow = 150;
constexpr int kShuffleBelow = 275;
constexpr int kGiftBelow = 285;
constexpr int kHintBeside = 150;

void MoveTo(Tweens& tweens, Node* node, float x, float y) {
  if (node) tweens.MoveLocal(*node, {x, y, 0}, 0);
}

}  // namespace

void BottomPlaceAlignmentScript::OnEnable() { AlignPlaces(0); }

void BottomPlaceAlignmentScript::AlignPlaces(int k) {
  const Prefs prefs(GetEngine().Prefs());
  const BottomPlaces p = PlacesFor(prefs.Get(Key::Orient) == 0, prefs.Get(Key::LeftHand) != 0);
  Tweens& tweens = GetEngine().Tween();

  MoveTo(tweens, GetNode().Child(0), float(p.stockX), float(p.y));
  MoveTo(tweens, GetNode().Child(1), float(p.wasteX), float(p.y));
  // Integer halving, truncated toward zero.
  const int m = (p.stockX + p.wasteX) / 2;
  // m is 0 in portrait and 425 or -425 in landscape. For the right hand in landscape the draw
  // button goes to (425, 100 - 150 = -50) and the hint button to x 425 - 150 = 275.
  MoveTo(tweens, DrawBtn, float(m), float(p.y - kDrawBelow));
  MoveTo(tweens, ShuffleBtn, float(m), float(p.y - kShuffleBelow));
  MoveTo(tweens, GiftBtn, float(m), float(p.y - kGiftBelow));
  // Beside the shuffle button toward the middle of the table (to its right
  // in portrait, where the column is the middle).
  MoveTo(tweens, HintBtn, float(m > 0 ? m - kHintBeside : m + kHintBeside), float(p.y - kShuffleBelow));

  if (k != 1) return;
  GameScript* game = GameScript::Instance;
  const MasterScript* master = MasterScript::Instance;
  if (!game || !master || !master->_deckManager) return;
  const DeckManager& deck = *master->_deckManager;
  const int count = int(deck.closeDeckArray.size());
  for (int i = 0; i < count; ++i) {
    const int index = deck.closeDeckArray[size_t(i)];
    if (index < 0 || index >= int(deck.cardsList.size()) || !deck.cardsList[size_t(index)]) continue;
    // Positions up to TopArrayCounter are the waste and later ones the stock, so at -1 the whole
    // list goes to the stock.
    const bool onWaste = i <= game->TopArrayCounter;
    MoveTo(tweens, &deck.cardsList[size_t(index)]->GetNode(), float(onWaste ? p.wasteX : p.stockX), float(p.y));
  }
  game->ResetSelection();
}

float BottomPlaceAlignmentScript::GetX() const {
  const Node* stock = GetNode().Child(0);
  const Node* waste = GetNode().Child(1);
  if (!stock || !waste) return 0;
  return (stock->LocalPosition().x + waste->LocalPosition().x) * 0.5f;
}

float BottomPlaceAlignmentScript::GetY() const {
  const Node* stock = GetNode().Child(0);
  return stock ? stock->LocalPosition().y : 0;
}

}  // namespace velmora
