#include "save/GameSaveScript.h"

#include <algorithm>

#include "game/Card.h"
#include "game/CardsCreationScript.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/LiveTable.h"
#include "game/MasterScript.h"
#include "game/RowAnimationScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SaveStore.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"
#include "screens/AndroidBackGame.h"
#include "screens/SceneScript.h"

namespace velmora {

namespace {

// The home row: Play alone, or Play and Continue side by side.
constexpr Vec2 kPlayAlone{340, 100};
constexpr Vec2 kPlayShared{200, 100};
constexpr float kSharedOffset = 106;
constexpr float kRowY = 120;

// Sequences during which the table is between two states: nothing is saved.
constexpr const char* kBusyTags[] = {"InitGame", "Redistribute", "RestoreGame"};

// The same game but for the clock, which is saved with each change but is
// no change itself. The whole comparison, so that no field can be left out.
bool SameBesidesClock(SavedGame& now, const SavedGame& last) {
  const int clock = now.clock;
  now.clock = last.clock;
  const bool same = now == last;
  now.clock = clock;
  return same;
}

}  // namespace

std::optional<SavedGame> GameSaveScript::Capture() const {
  SavedGame g;
  if (!CaptureInto(g)) return std::nullopt;
  return g;
}

bool GameSaveScript::CaptureInto(SavedGame& g) const {
  const MasterScript* master = MasterScript::Instance;
  const GameScript* game = GameScript::Instance;
  if (!master || !game || !master->_deckManager) return false;
  const DeckManager& deck = *master->_deckManager;
  if (deck.cardsList.size() != size_t(rules::kDeckSize) || game->isGameCompleted) return false;
  for (const char* tag : kBusyTags)
    if (GetEngine().Sequences().CountTag(tag) > 0) return false;
  g.deal.clear();
  for (const Card* c : deck.cardsList) g.deal.push_back(c ? c->imageSeq : -1);
  ReadLiveTable(master, *game, g.table);
  g.clock = game->timeToSolve;
  const Prefs prefs(GetEngine().Prefs());
  g.level = prefs.Get(Key::CurrLevel);
  g.runScore = prefs.Get(Key::CurrScore);
  g.shuffles = prefs.Get(Key::ShuffleCount);
  g.gifts = prefs.Get(Key::PresentCount);
  // Filled in place: the snapshots' lists keep their storage from frame to frame.
  g.undo.resize(game->undoData.size());
  for (size_t k = 0; k < g.undo.size(); ++k) {
    const UndoDataScript& u = game->undoData[k];
    SavedSnapshot& s = g.undo[k];
    s.empty.fill(0);
    for (size_t i = 0; i < s.empty.size() && i < u.bottomArr.size(); ++i) s.empty[i] = u.bottomArr[i] ? 1 : 0;
    s.list.assign(u.freeArr.begin(), u.freeArr.end());
  }
  return true;
}

void GameSaveScript::Write(const SavedGame& game) {
  SaveStore* store = GetEngine().Saves();
  if (!store) return;
  store->Save(SerializeSavedGame(game));
  lastSaved_ = game;
  saved_ = true;
  checked_ = game;
}

void GameSaveScript::Update() {
  const GameScript* game = GameScript::Instance;
  if (game && game->isGameCompleted && saved_.value_or(true) && GetEngine().Saves()) {
    // A won game is over: nothing is left to continue.
    GetEngine().Saves()->Clear();
    saved_ = false;
    checked_.reset();
    lastSaved_.reset();
  }
  // Read every frame into the same storage and compared whole (but for the
  // clock), so that no change of any kind goes unsaved.
  if (CaptureInto(now_) && !(lastSaved_ && SameBesidesClock(now_, *lastSaved_))) Write(now_);
  ShowHomeButtons();
}

void GameSaveScript::OnApplicationPause(bool paused) {
  if (paused) SaveNow();
}

void GameSaveScript::SaveNow() {
  if (const std::optional<SavedGame> now = Capture()) Write(*now);
}

bool GameSaveScript::Saved() {
  if (saved_) return *saved_;
  saved_ = false;
  SaveStore* store = GetEngine().Saves();
  const std::optional<std::string> text = store ? store->Load() : std::nullopt;
  if (!text) return false;
  std::string why;
  checked_ = ParseSavedGame(*text, why);
  if (!checked_) {
    store->SetAside(why);
    return false;
  }
  lastSaved_ = checked_;
  saved_ = true;
  return true;
}

bool GameSaveScript::ContinueShown() const { return continueBtn && continueBtn->ActiveInHierarchy(); }

void GameSaveScript::ShowHomeButtons() {
  const bool home = scenes && scenes->HomePanel && scenes->HomePanel->ActiveSelf();
  if (home == homeShown_ && !home) return;
  homeShown_ = home;
  if (!home || !playBtn || !continueBtn) return;
  const bool offer = Saved();
  if (continueBtn->ActiveSelf() == offer && playBtn->sizeDelta == (offer ? kPlayShared : kPlayAlone)) return;
  continueBtn->SetActive(offer);
  playBtn->sizeDelta = offer ? kPlayShared : kPlayAlone;
  playBtn->SetLocalPosition({offer ? -kSharedOffset : 0, kRowY, 0});
}

void GameSaveScript::Continue() {
  // The game panel has not woken yet on a first start: its component, not the instance.
  GameScript* game = scenes && scenes->GamePanel ? scenes->GamePanel->GetComponent<GameScript>() : nullptr;
  if (!game || !Saved() || !checked_) return;
  const SavedGame saved = *checked_;
  game->skipNextDeal = true;
  scenes->HomeVisibility(false);
  scenes->GameVisibility(true);
  game->skipNextDeal = false;
  StartSequence(Restore(saved), "RestoreGame");
}

Sequence GameSaveScript::Restore(SavedGame saved) {
  // The game panel's own start (its layout, its cleared table) runs first.
  co_await Wait(0);
  PutBack(saved);
}

void GameSaveScript::PutBack(const SavedGame& g) {
  GameScript* game = GameScript::Instance;
  MasterScript* master = MasterScript::Instance;
  if (!game || !master || !master->_deckManager || !master->_cardsCreation) return;
  DeckManager& deck = *master->_deckManager;
  game->CleanOldCards();
  master->_cardsCreation->CreateCards(g.deal);
  if (deck.cardsList.size() != g.deal.size()) return;
  // Deal positions by deck card index: the saved table names cards by the latter.
  std::array<int, rules::kDeckSize> position{};
  for (int p = 0; p < int(g.deal.size()); ++p) position[size_t(g.deal[size_t(p)])] = p;
  Tweens& tweens = GetEngine().Tween();
  auto put = [&](Card& card, const Node* place, int owner, bool faceUp) {
    card.ownerDeckIndex = owner;
    card.frontVisible = faceUp;
    card.SetFaces();
    card.SetBacks();
    if (place) tweens.MoveLocal(card.GetNode(), {place->LocalPosition().x, place->LocalPosition().y, 0}, 0);
  };
  std::vector<bool> onTable(deck.cardsList.size(), false), seen(deck.cardsList.size(), false);
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    const int p = position[size_t(g.table.slotCard[size_t(s)])];
    if (TopPlaceHolderData* slot = master->SlotData(s)) {
      slot->CardHolded = p;
      slot->IsEmpty = g.table.slotEmpty[size_t(s)] != 0;
    }
    Card& card = *deck.cardsList[size_t(p)];
    // A removed card keeps the owner it was removed from, off the table.
    put(card, g.table.slotEmpty[size_t(s)] ? deck.dealerDeck : master->SlotPlaceholder(s), s, true);
    onTable[size_t(p)] = !g.table.slotEmpty[size_t(s)];
    seen[size_t(p)] = true;
    deck.topDeckArray.push_back(p);
  }
  deck.closeDeckArray.clear();
  for (int i = 0; i < int(g.table.list.size()); ++i) {
    const int p = position[size_t(g.table.list[size_t(i)])];
    const bool waste = i <= g.table.top;
    put(*deck.cardsList[size_t(p)], waste ? master->WastePlaceholder() : master->StockPlaceholder(),
        waste ? kOwnerWaste : kOwnerStock, waste);
    deck.closeDeckArray.push_back(p);
    onTable[size_t(p)] = seen[size_t(p)] = true;
  }
  for (size_t p = 0; p < deck.cardsList.size(); ++p) {
    Card& card = *deck.cardsList[p];
    if (onTable[p]) continue;
    // Neither in a slot nor in the list: played from the waste.
    if (!seen[p]) put(card, deck.dealerDeck, kOwnerWaste, true);
    card.SetTakesPointer(false);
  }
  game->TopArrayCounter = g.table.top;
  // The waste's cards lie in drawn order, its top last.
  for (int i = 0; i <= g.table.top && i < int(deck.closeDeckArray.size()); ++i)
    deck.cardsList[size_t(deck.closeDeckArray[size_t(i)])]->GetNode().SetAsLastSibling();

  Prefs prefs(GetEngine().Prefs());
  prefs.Set(Key::CurrLevel, g.level);
  prefs.Set(Key::CurrScore, g.runScore);
  prefs.Set(Key::ShuffleCount, g.shuffles);
  prefs.Set(Key::PresentCount, g.gifts);
  game->currLevel = g.level;
  game->score = g.table.score;
  game->UpdateScore(0);
  game->totalMoves = g.table.moves - 1;
  game->UpdateMoves();
  game->timeToSolve = g.clock;
  if (game->timeTxt) game->timeTxt->text = "Time: " + GameScript::SetTime(g.clock);
  if (auto* rows = game->GetNode().GetComponent<RowAnimationScript>())
    std::copy(g.table.rowCleared.begin(), g.table.rowCleared.end(), rows->rowCleared.begin());
  game->AlignShuffleBox();
  if (auto* back = game->GetNode().GetComponent<AndroidBackGame>()) back->isPopupActive = false;
  master->RealignChilds();
  game->MakeGamePlayable();
  game->undoData.clear();
  for (const SavedSnapshot& s : g.undo) {
    UndoDataScript u;
    u.bottomArr.assign(s.empty.begin(), s.empty.end());
    u.freeArr = s.list;
    game->undoData.push_back(std::move(u));
  }
  lastSaved_ = g;
}

}  // namespace velmora
