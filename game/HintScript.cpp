#include "game/HintScript.h"

#include <algorithm>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/LiveTable.h"
#include "game/MasterScript.h"
#include "game/SolveJob.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "table/ImageHolder.h"
#include "table/SoundManagerScript.h"

namespace velmora {

namespace {

// The parts of a table a verdict depends on (not its score or counters).
bool SamePosition(const rules::Table& a, const rules::Table& b) {
  return a.slotEmpty == b.slotEmpty && a.slotCard == b.slotCard && a.list == b.list && a.top == b.top;
}

bool FullDeal() {
  const MasterScript* master = MasterScript::Instance;
  return master && master->_deckManager && master->_deckManager->cardsList.size() == size_t(rules::kDeckSize);
}

}  // namespace

void HintScript::OnDestroy() { *alive_ = false; }

void HintScript::Update() {
  GameScript* game = GameScript::Instance;
  if (!FullDeal()) {
    // A deal thrown away or not made yet: nothing is known of the next.
    ClearHint();
    known_ = false;
    answer_.reset();
    return;
  }
  if (!game || game->gameState != GameScript::GameState::playing) return;
  ReadLiveTable(MasterScript::Instance, *game, now_);
  if (known_ && SamePosition(now_, table_)) return;
  ClearHint();
  table_ = now_;
  known_ = true;
  answer_.reset();
  Ask();
}

void HintScript::Ask() {
  if (asking_) return;
  asking_ = true;
  const rules::Table table = table_;
  PostSolve(GetEngine().Jobs(), table, kNodeBudget, [this, table, alive = alive_](const rules::SolveResult& result) {
    if (*alive) TakeAnswer(table, result);
  });
}

void HintScript::TakeAnswer(const rules::Table& table, const rules::SolveResult& result) {
  asking_ = false;
  // The table moved on while the solver worked: ask again for the new one.
  if (!SamePosition(table, table_)) {
    Ask();
    return;
  }
  answer_ = result;
  if (wanted_) ShowAnswer();
}

std::optional<bool> HintScript::Winnable() const {
  if (!answer_ || answer_->verdict == rules::Verdict::Unknown) return std::nullopt;
  return answer_->verdict == rules::Verdict::Winnable;
}

void HintScript::HintBtnListener() {
  GameScript* game = GameScript::Instance;
  if (!game || game->gameState != GameScript::GameState::playing || !FullDeal()) return;
  const MasterScript* master = MasterScript::Instance;
  if (master && master->_soundHandle) master->_soundHandle->PlayClickSound();
  wanted_ = true;
  // A table changed in this frame is read again first.
  Update();
  if (answer_) ShowAnswer();
}

void HintScript::ShowAnswer() {
  wanted_ = false;
  ClearHint();
  GameScript* game = GameScript::Instance;
  if (!game || !answer_) return;
  if (answer_->verdict == rules::Verdict::Lost) {
    shown_ = Shown{{}, false, true};
    if (HintNotice) HintNotice->SetActive(true);
    return;
  }
  // Unknown (the budget ran out) or nothing left to play: no hint to give.
  if (answer_->verdict != rules::Verdict::Winnable || answer_->line.empty()) return;
  const rules::Move& next = answer_->line.front();
  Shown shown;
  if (next.kind == rules::MoveKind::Draw || next.kind == rules::MoveKind::Recycle) {
    shown.stock = true;
    if (StockGlow) StockGlow->SetAlpha(1);
  } else {
    for (int place : {next.a, next.b}) {
      Card* card = place >= 0 ? game->CardAtRulesPlace(place) : nullptr;
      if (!card) continue;
      shown.cards.push_back(card->sequence);
      SetGlow(card, true);
      glowing_.push_back(card);
    }
  }
  shown_ = shown;
}

void HintScript::HideNotice() {
  if (HintNotice) HintNotice->SetActive(false);
  if (shown_ && shown_->lost) shown_.reset();
}

void HintScript::ClearHint() {
  GameScript* game = GameScript::Instance;
  for (Card* card : glowing_) {
    // The selection keeps its own glow.
    const bool selected = game && (card == game->selectedCard1 || card == game->selectedCard2);
    if (!selected) SetGlow(card, false);
  }
  glowing_.clear();
  if (StockGlow) StockGlow->SetAlpha(0);
  if (HintNotice) HintNotice->SetActive(false);
  shown_.reset();
}

void HintScript::SetGlow(Card* card, bool on) {
  // A card of a thrown-away deal is gone with its pictures.
  const MasterScript* master = MasterScript::Instance;
  if (!master || !master->_deckManager) return;
  const auto& cards = master->_deckManager->cardsList;
  if (std::find(cards.begin(), cards.end(), card) == cards.end() || !card->_imageHolder) return;
  if (on)
    card->_imageHolder->ShowGlow();
  else
    card->_imageHolder->HideGlow();
}

}  // namespace velmora
