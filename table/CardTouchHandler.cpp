#include "table/CardTouchHandler.h"

#include <algorithm>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/LiveTable.h"
#include "game/MasterScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"
#include "table/ImageHolder.h"

namespace velmora {

namespace {

// A recorded drag point lies at least this far (squared) from the origin; the
// zero vector means no point has been recorded during this press.
constexpr float kRecordedPointSqr = 1e-10f;

constexpr int kLastPyramidSlot = 27;

bool IsPlaying(const GameScript& game) { return game.gameState == GameScript::GameState::playing; }

}  // namespace

void CardTouchHandler::Start() { CacheParts(); }

void CardTouchHandler::CacheParts() {
  _rectTransform = &GetNode();
  _card = GetNode().GetComponent<Card>();
  _imageHolder = _card && _card->_imageHolder ? _card->_imageHolder : GetNode().GetComponent<ImageHolder>();
}

void CardTouchHandler::OnPointerDown(const PointerEvent&) {
  // A card made in this frame may be pressed before its first frame step.
  if (!_card) CacheParts();
  if (!_card) return;
  const bool faceUp = _card->frontVisible;
  const int owner = _card->ownerDeckIndex;
  isDragging = false;

  GameScript* game = GameScript::Instance;
  if (!game || !IsPlaying(*game) || game->isCardSelected) return;

  if (!faceUp) {
    if (owner == kOwnerStock) game->OpenOneTopCard();
    return;
  }
  // Only an uncovered pyramid card or the waste's top plays: a card under the
  // top, or the old top while a drawn card is still flying onto it, does not.
  if (!game->IsFree(*_card)) {
    // A covered pyramid card says no; a waste card under the top stays still.
    if (owner >= 0 && owner <= kLastPyramidSlot) game->RefuseCard(_card);
    return;
  }
  if (_imageHolder) _imageHolder->StopShake();

  game->isCardSelected = true;
  isDragging = true;
  _rectTransform->SetAsLastSibling();
  origPos = _rectTransform->LocalPosition();
  _newPosition = origPos;
  _lastMousePosition = {};
  if (liftWhileHeld && _imageHolder) _imageHolder->Effects_LiftCard(true);
}

void CardTouchHandler::OnDrag(const PointerEvent&) {
  if (!isDragging) return;
  // The primary pointer's position now, on the plane of the card.
  const Vec2 pointer = GetEngine().Pointer().PointerPosition();
  _newPosition = {pointer.x, pointer.y, _rectTransform->WorldPosition().z};
  // The card follows one notification behind: the first one only records.
  if (_lastMousePosition.SqrLength() >= kRecordedPointSqr) _rectTransform->SetWorldPosition(_lastMousePosition);
  _lastMousePosition = _newPosition;
  ShowPairHint(PartnerUnder());
}

Card* CardTouchHandler::PartnerUnder() {
  const GameScript* game = GameScript::Instance;
  const MasterScript* master = MasterScript::Instance;
  if (!_card || !game || !master || !master->_deckManager) return nullptr;
  const int from = _card->ownerDeckIndex;
  // Whether the two pair is the rules core's answer, on the table as it stands.
  bool read = false;
  for (int place : game->PlacesWithinReach(*_card)) {
    if (place == from) continue;
    // Only a card within reach of a place needs the table.
    if (!read) {
      ReadLiveTable(master, *game, table_);
      read = true;
    }
    const rules::Move pair{rules::MoveKind::Pair, std::min(from, place), std::max(from, place)};
    if (rules::IsLegal(table_, pair)) return CardAtLivePlace(*master, *master->_deckManager, *game, place);
  }
  return nullptr;
}

void CardTouchHandler::ShowPairHint(Card* partner) {
  if (partner == hinted_) return;
  if (hinted_ && hinted_->_imageHolder) hinted_->_imageHolder->ShowPairHint(false);
  hinted_ = partner;
  if (hinted_ && hinted_->_imageHolder) hinted_->_imageHolder->ShowPairHint(true);
}

void CardTouchHandler::OnPointerUp(const PointerEvent&) {
  ShowPairHint(nullptr);
  if (!isDragging) return;
  GameScript* game = GameScript::Instance;
  if (!game) return;
  game->isCardSelected = false;
  // Set down before the rules look at the card; the lift is a scale only.
  if (_imageHolder) _imageHolder->Effects_LiftCard(false);

  const float moved = Distance(_rectTransform->LocalPosition(), origPos);
  if (moved <= magnetOffset) {
    if (Prefs(GetEngine().Prefs()).Get(Key::AutoMove) == 1)
      game->CheckPossibilityOfTap(_card);
    else
      game->MarkCard(_card);
  } else {
    game->MarkDraggedCard(_card);
  }
}

}  // namespace velmora
