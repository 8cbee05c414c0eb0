/*
 * Runs a game from deal to win: it lays out the cards, turns taps and drops into plays, and keeps
 * clock, score, undo, shuffles and win records. A play goes through CheckPossibilityOfFixed, which
 * asks the rules about the current table, to RemoveCard, whose sequences carry the cards off.
 * Waste and stock share closeDeckArray, split by TopArrayCounter. isGameCompleted is set by a win
 * but also while a panel covers the table, so closing a panel has to clear it and start the clock
 * again.
 */
#include "game/GameScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "game/Card.h"
#include "game/CardsCreationScript.h"
#include "game/Codes.h"
#include "game/DeckManager.h"
#include "game/LiveTable.h"
#include "game/MasterScript.h"
#include "game/RandomnessScript.h"
#include "game/RowAnimationScript.h"
#include "game/Timings.h"
#include "game/TopPlaceHolderData.h"
#include "game/rules/Table.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"
#include "screens/AndroidBackGame.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"
#include "services/AdManagerScript.h"
#include "services/GPGSScript.h"
#include "table/ImageHolder.h"
#include "table/SoundManagerScript.h"
#include "table/WinCelebrationScript.h"

namespace velmora {

using namespace timings;

GameScript* GameScript::Instance = nullptr;

namespace {

// A drop lands on a place when it is strictly closer than this on both axes.
constexpr float kDropReach = 40;

constexpr int kNotAPair = Code(PairResult::NotAPair);
constexpr int kRemoved = Code(PairResult::Removed);
constexpr int kKept = Code(PairResult::Kept);
constexpr int kSlots = rules::kPyramidSlots;

MasterScript* Master() { return MasterScript::Instance; }

DeckManager* Deck() { return Master() ? Master()->_deckManager : nullptr; }

SoundManagerScript* Sound() { return Master() ? Master()->_soundHandle : nullptr; }

SceneScript* Scene() { return Master() ? Master()->_sceneHandle : nullptr; }

TopPlaceHolderData* Slot(int s) { return Master() ? Master()->SlotData(s) : nullptr; }

// With a place at x 100 and y 0, a card at 139, -39 is within reach and one at 140, 0 is not.
bool WithinReach(Vec3 card, Vec3 place) {
  return place.x - kDropReach < card.x && card.x < place.x + kDropReach && place.y - kDropReach < card.y &&
         card.y < place.y + kDropReach;
}

// The z component of the rotation quaternion of a turn about the viewer's axis.
float QuaternionZ(float degrees) { return std::sin(degrees * std::numbers::pi_v<float> / 360.0f); }

// How far down, in its parent's units, a card must fall from where it stands
// to be wholly below the screen's bottom edge however it is turned: the
// screen's pixels and the table's units differ with the screen's size.
float FallBelowScreen(const Node& card) {
  const Node* parent = card.Parent();
  if (!parent) return 0;
  const Affine toWorld = parent->LocalToWorld();
  const float pixelsPerUnit = toWorld.ScaleY();
  // Written as a negation so that a scale that is not a number is turned away too, before the
  // division below.
  if (!(pixelsPerUnit > 0)) return 0;
  const Vec3 at = card.LocalPosition();
  const float height = toWorld.Apply({at.x, at.y}).y / pixelsPerUnit;
  // The farthest corner from the pivot, in the parent's vertical units.
  const Rect r = card.LocalRect();
  // The pivot need not be the card's centre, so the farther edge counts on each axis. The two
  // together give the radius of the circle that the corners sweep as the card turns.
  const float dx = std::max(std::abs(r.x), std::abs(r.x + r.w)) * std::abs(card.scale.x);
  const float dy = std::max(std::abs(r.y), std::abs(r.y + r.h)) * std::abs(card.scale.y);
  // At 2 pixels a unit, a pivot 600 pixels up is 300 units high. A card reaching 30 units sideways
  // and 40 up and down has a radius of 50, so with the spare unit it falls 351.
  const float reach = std::hypot(dx, dy) * std::max(toWorld.ScaleX(), pixelsPerUnit) / pixelsPerUnit;
  return height + reach + 1;
}

// The label is the first child of the button's first child. A missing step gives null, which
// SetText ignores.
Text* LabelOf(Node* button) {
  Node* box = button ? button->Child(0) : nullptr;
  Node* label = box ? box->Child(0) : nullptr;
  return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace

// --- helpers ---

Vec3 GameScript::PlaceOf(const Node* place) {
  // Depth is dropped, so cards sent to any place share one plane and only sibling order stacks
  // them.
  const Vec3 p = place->LocalPosition();
  return {p.x, p.y, 0};
}

Node* GameScript::SlotPlace(int s) { return Master() ? Master()->SlotPlaceholder(s) : nullptr; }
Node* GameScript::WastePlace() { return Master() ? Master()->WastePlaceholder() : nullptr; }
Node* GameScript::StockPlace() { return Master() ? Master()->StockPlaceholder() : nullptr; }

// Cards are named by deal position throughout. An index outside the list gives null, which callers
// have to expect.
Card* GameScript::CardAt(int index) const {
  DeckManager* deck = Deck();
  if (!deck || index < 0 || index >= int(deck->cardsList.size())) return nullptr;
  return deck->cardsList[size_t(index)];
}

void GameScript::MoveCard(Card* card, const Node* place, double seconds) {
  if (!card || !place) return;
  GetEngine().Tween().MoveLocal(card->GetNode(), PlaceOf(place), seconds);
}

// Sets the side instead of toggling it as Card::Flip does, so repeating it does no harm. The flag
// goes first because both setters choose the picture by it.
void GameScript::TurnCard(Card* card, bool faceUp) {
  card->frontVisible = faceUp;
  card->SetFaces();
  card->SetBacks();
}

void GameScript::PlayClick() {
  if (SoundManagerScript* sound = Sound()) sound->PlayClickSound();
}

AndroidBackGame* GameScript::BackKey() const { return GetNode().GetComponent<AndroidBackGame>(); }

void GameScript::SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

// --- lifecycle ---

void GameScript::Awake() {
  if (Instance && Instance != this) {
    GetNode().Destroy();
    return;
  }
  Instance = this;
}

void GameScript::OnEnable() { NormalGame(); }

void GameScript::OnDestroy() {
  // Quitting in the win's wait keeps the win.
  StoreWinRecords();
  // A second instance destroys itself in Awake, and its end must not clear the pointer to the one
  // still running.
  if (Instance == this) Instance = nullptr;
}

void GameScript::OnApplicationPause(bool paused) {
  // A game sent to the background may never come back: a win in its wait is
  // stored now; the wait itself goes on when the game returns.
  if (paused) StoreWinRecords();
}

void GameScript::NormalGame() {
  ShowInterstitialIfAny();
  EntryPoint();
}

void GameScript::EntryPoint() {
  ResetLocalData();
  // Serves once: the counters and labels are reset as for a new game, but no cards are dealt, and
  // the next call deals again.
  if (skipNextDeal) {
    skipNextDeal = false;
    return;
  }
  StartSequence(InitGame(), "InitGame");
}

void GameScript::ResetLocalData() {
  // Must stay ahead of the resets below: a win still in its wait is stored from the moves, score
  // and time that they set to zero. Stopping the sequences first would also end that wait with
  // nothing stored yet.
  StoreWinRecords();
  StopAllSequences();
  // The clock has just ended with the other sequences. Forgetting its id keeps StartClock from
  // stopping a sequence that is gone.
  clockSequence_ = 0;
  totalMoves = 0;
  TopArrayCounter = -1;
  isGameCompleted = false;
  isClockRunning = false;
  heldByServiceScreen = false;
  isCardSelected = false;
  gameState = GameState::pausing;
  canPressBtns = false;
  timeToSolve = 0;
  SetText(timeTxt, "Time: 00:00");
  SetText(movesTxt, "Moves: " + std::to_string(totalMoves));
  score = 0;
  SetText(scoreTxt, "Score: " + std::to_string(score));
  currLevel = Prefs(GetEngine().Prefs()).Get(Key::CurrLevel);
  if (auto* rows = GetNode().GetComponent<RowAnimationScript>()) rows->ResetVals();
  ClearUndoData();
  SetSoundFace();
  SetNotifFace();
}

Sequence GameScript::InitGame() {
  {
    // Counted as the deal begins, so a game left halfway through dealing still counts as played.
    Prefs prefs(GetEngine().Prefs());
    prefs.Add(Key::TotalPlayed, 1);
  }
  // The shuffle box shows the run's counts from the deal on.
  AlignShuffleBox();
  co_await Wait(0);
  CleanOldCards();
  // With "Winnable deals only", the deal is chosen off the frame first.
  if (RandomnessScript* random = Master() ? Master()->_randomManager : nullptr; random && random->WantsWinnableDeal()) {
    random->ChooseWinnableDeal();
    while (random->Choosing()) co_await Wait(0);
  }
  co_await Wait(kDealSetupWait);
  if (Master() && Master()->_cardsCreation) Master()->_cardsCreation->CreateCards();
  co_await Wait(kDealSetupWait);
  if (SoundManagerScript* sound = Sound()) sound->PlayDistribute();

  DeckManager* deck = Deck();
  // Taken from the cards really made, so that a scene without a card template deals nothing
  // instead of reaching for missing cards.
  const int made = deck ? int(deck->cardsList.size()) : 0;
  for (int i = 0; i < kSlots && i < made; ++i) {
    if (TopPlaceHolderData* slot = Slot(i)) {
      slot->CardHolded = i;
      slot->IsEmpty = false;
    }
    Card* card = CardAt(i);
    // The owner index is what the rules, the undo and the way back after a drag go by, so it is
    // set together with the slot's own record of the card.
    card->ownerDeckIndex = i;
    if (!card->frontVisible) TurnCard(card, true);
    deck->topDeckArray.push_back(i);
    MoveCard(card, SlotPlace(i), kDealMove);
    co_await Wait(kDealInterval);
  }
  // The rest go to the stock in deal order. TopArrayCounter is still -1, meaning that nothing has
  // been drawn, so the first draw turns up the card at deal position 28.
  for (int j = kSlots; j < made; ++j) {
    Card* card = CardAt(j);
    card->ownerDeckIndex = kOwnerStock;
    deck->closeDeckArray.push_back(j);
    MoveCard(card, StockPlace(), kDealMove);
    co_await Wait(kDealInterval);
  }

  StartSequence(RealignDelay(), "RealignDelay");
  if (SoundManagerScript* sound = Sound()) sound->StopDistribute();
  ReleaseBackKey();
  Prefs prefs(GetEngine().Prefs());
  if (prefs.Get(Key::FirstTime) == 1) {
    prefs.Set(Key::FirstTime, 0);
    // The clock is not started here. ShowMenu marks the table as paused, and closing the panel
    // through RemovePause sets the time going.
    ShowMenu(Code(PanelCode::HowTo));
    SetMemory();
    gameState = GameState::playing;
  } else if (SceneScript* scene = Scene(); scene && IsShown(scene->AdPanel)) {
    // The interstitial still covers the table: play starts when it closes.
    SetMemory();
    gameState = GameState::playing;
    // Stands for a pause, not a win: ServiceScreenClosed finds heldByServiceScreen set and lets
    // RemovePause clear this and start the clock.
    isGameCompleted = true;
    heldByServiceScreen = true;
  } else {
    MakeGamePlayable();
  }
  AlignShuffleBox();
}

// Several ways out of a panel (the confirm and win buttons, leaving for the
// home screen, a confirmation request dropped while the buttons were locked)
// run no PopupOff and would leave the back key dead on the bare table. Every
// new game ends its deal here with no panel over the table (the menu and the
// back key's request are locked during the deal), so this is the one place
// that covers all of them without touching a panel that is still open.
void GameScript::ReleaseBackKey() {
  if (AndroidBackGame* back = BackKey()) back->isPopupActive = false;
}

Sequence GameScript::RealignDelay() {
  co_await Wait(kRealignDelay);
  if (Master()) Master()->RealignChilds();
}

void GameScript::MakeGamePlayable() {
  gameState = GameState::playing;
  // The first snapshot is the untouched table. UndoListener needs two entries, so there is nothing
  // to undo until a removal has added the second.
  SetMemory();
  canPressBtns = true;
  StartClock();
}

void GameScript::StartClock() {
  // The one clock is replaced, never joined: the old one is stopped here, so
  // the new one needs no guard (a guard on the flag would make a restart
  // soon after a start stop the running clock and start none).
  if (clockSequence_ != 0) StopSequence(clockSequence_);
  isClockRunning = false;
  clockSequence_ = StartSequence(UpdateTime(), "UpdateTime");
}

Sequence GameScript::UpdateTime() {
  for (;;) {
    // A pause or a win ends this sequence for good instead of suspending it, so going on takes a
    // new StartClock. timeToSolve is kept outside and carries over.
    if (isGameCompleted) co_return;
    isClockRunning = true;
    co_await Wait(kClockTick);
    ++timeToSolve;
    if (timeToSolve % kClockPenaltyEvery == 0) UpdateScore(-kClockPenalty);
    SetText(timeTxt, "Time: " + SetTime(timeToSolve));
  }
}

// Minutes do not roll over into hours: 75 gives 01:15 and 3700 gives 61:40.
std::string GameScript::SetTime(int t) {
  // A stored time below zero (a hand-edited file) shows one sign in front,
  // not one on each part; the magnitude of the lowest int needs 64 bits.
  const long long magnitude = std::llabs(static_cast<long long>(t));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld", t < 0 ? "-" : "", magnitude / 60, magnitude % 60);
  return buffer;
}

void GameScript::UpdateScore(int e) {
  score = rules::ScoreAfter(score, e);
  SetText(scoreTxt, "Score: " + std::to_string(score));
}

void GameScript::UpdateMoves() {
  ++totalMoves;
  SetText(movesTxt, "Moves: " + std::to_string(totalMoves));
}

void GameScript::CleanOldCards() {
  DeckManager* deck = Deck();
  if (!deck || deck->cardsList.empty()) return;
  // The selection names cards of the deal being thrown away.
  selectedCard1 = selectedCard2 = lastSelected = nullptr;
  deck->CleanOldCards();
}

void GameScript::ResetTopTxtVals() {
  Prefs(GetEngine().Prefs()).StartRun();
  SetText(timeTxt, "Time: 00:00");
  SetText(scoreTxt, "Score: 0");
  SetText(movesTxt, "Moves: 0");
}

// --- selection and pairing ---

int GameScript::CheckPossibilityOfFixed(Card* card1) {
  // A card that is no free king answers kKept, not kNotAPair, so that MarkCard leaves it selected
  // to wait for a partner.
  if (!card1 || !rules::IsLegal(CurrentTable(), {rules::MoveKind::King, RulesPlace(*card1), -1})) return kKept;
  RemoveCard(card1, nullptr);
  UpdateScore(kRemovalScore);
  UpdateMoves();
  return kRemoved;
}

int GameScript::CheckPossibilityOfFixed(Card* card1, Card* card2) {
  // A card tapped twice, or dropped back on its own place, is no failed pair: it stays, and
  // MarkCard keeps it as the first choice.
  if (card1 == card2) {
    selectedCard2 = nullptr;
    return kKept;
  }
  if (!card1 || !card2 || !Master()) return kNotAPair;
  // RulesPlace gives -1 for a card in the stock or buried in the waste, so the rules are asked
  // about places, never about the pointers themselves.
  if (!rules::IsLegal(CurrentTable(), {rules::MoveKind::Pair, RulesPlace(*card1), RulesPlace(*card2)}))
    return kNotAPair;
  RemoveCard(card1, card2);
  UpdateScore(kRemovalScore);
  UpdateMoves();
  return kRemoved;
}

void GameScript::MarkCard(Card* card) {
  lastSelected = card;
  if (!selectedCard1) {
    selectedCard1 = card;
    ShowGlow();
    ResetSelectedCards(CheckPossibilityOfFixed(card));
  } else {
    selectedCard2 = card;
    // This already carries out the removal when the pair is legal; the result only decides what
    // becomes of the selection. A refused pair clears both choices, sends the second card home and
    // shakes it.
    const int result = CheckPossibilityOfFixed(selectedCard1, card);
    ResetSelectedCards(result);
    if (result == kNotAPair) RefuseCard(card);
  }
}

void GameScript::RefuseCard(Card* card) {
  if (!card || !card->_imageHolder) return;
  const int owner = card->ownerDeckIndex;
  const Node* home = owner <= 27 ? SlotPlace(owner) : WastePlace();
  if (!home) return;
  card->_imageHolder->Shake(home->LocalPosition());
  if (SoundManagerScript* sound = Sound()) sound->PlayRefuse();
}

// Finds a partner for a tapped card: a king is tried alone, then the pyramid in slot order, then
// the waste's top. Each try removes the cards if it succeeds, so the search must stop at the first
// kRemoved.
void GameScript::CheckPossibilityOfTap(Card* card) {
  HideGlow();
  lastSelected = card;
  int result = kKept;
  if (card && card->cardValue == rules::kKing) {
    bool anyFree = false;
    for (int s = 0; s < kSlots && !anyFree; ++s) {
      const TopPlaceHolderData* slot = Slot(s);
      const Card* held = slot && !slot->IsEmpty ? CardAt(slot->CardHolded) : nullptr;
      anyFree = held && Master()->CardCanParticipate(*held);
    }
    if (anyFree) result = CheckPossibilityOfFixed(card);
  }
  for (int s = 0; s < kSlots && result == kKept; ++s) {
    const TopPlaceHolderData* slot = Slot(s);
    if (!slot || slot->IsEmpty) continue;
    Card* partner = CardAt(slot->CardHolded);
    if (!partner || !Master()->CardCanParticipate(*partner)) continue;
    const int r = CheckPossibilityOfFixed(card, partner);
    // A refusal is turned back into kKept because that is what keeps the loop, and then the waste,
    // being tried. The tapped card meeting itself gives kKept as well.
    result = r == kNotAPair ? kKept : r;
  }
  if (result == kKept && TopArrayCounter != -1) {
    const int r = CheckPossibilityOfFixed(card, WasteTopCard());
    result = r == kNotAPair ? kKept : r;
  }
  ResetSelectedCards(result);
  // Nothing on the table pairs with it.
  if (result == kKept) RefuseCard(card);
}

void GameScript::MarkDraggedCard(Card* card) {
  ResetSelection();
  lastSelected = card;
  ResetSelectedCards(CheckLocation(card));
}

void GameScript::ResetSelectedCards(int pd) {
  switch (pd) {
    case kNotAPair:
      ResetSelection();
      ReAlignCard(lastSelected);
      break;
    // The card is not sent back here: its removal sequence is moving it, and a second move would
    // work against that.
    case kRemoved: ResetSelection(); break;
    case kKept: ReAlignCard(lastSelected); break;
    default: break;
  }
}

void GameScript::ResetSelection() {
  // HideGlow finds the glowing cards through the two pointers, so it has to run before they are
  // cleared.
  HideGlow();
  selectedCard1 = nullptr;
  selectedCard2 = nullptr;
}

void GameScript::ShowGlow() {
  if (selectedCard1 && selectedCard1->_imageHolder) selectedCard1->_imageHolder->ShowGlow();
}

void GameScript::HideGlow() {
  if (selectedCard1 && selectedCard1->_imageHolder) selectedCard1->_imageHolder->HideGlow();
  if (selectedCard2 && selectedCard2->_imageHolder) selectedCard2->_imageHolder->HideGlow();
}

void GameScript::ReAlignCard(Card* card) {
  if (!card) return;
  const int owner = card->ownerDeckIndex;
  MoveCard(card, rules::IsPyramidSlot(owner) ? SlotPlace(owner) : WastePlace(), kReturnToPlace);
}

std::vector<int> GameScript::PlacesWithinReach(const Card& card) const {
  const Vec3 at = card.GetNode().LocalPosition();
  std::vector<int> places;
  for (int s = 0; s < kSlots; ++s) {
    const Node* place = SlotPlace(s);
    const TopPlaceHolderData* slot = Slot(s);
    // An emptied slot is no target, even though it still remembers its last card for the undo.
    if (place && slot && !slot->IsEmpty && WithinReach(at, place->LocalPosition())) places.push_back(s);
  }
  const Node* waste = WastePlace();
  if (waste && WithinReach(at, waste->LocalPosition()) && TopArrayCounter >= 0) places.push_back(kOwnerWaste);
  return places;
}

int GameScript::CheckLocation(Card* card) {
  if (!card) return kNotAPair;
  // The slots first, then the waste: the first that pairs takes the card.
  for (int place : PlacesWithinReach(*card)) {
    const int result =
        CheckPossibilityOfFixed(card, place == kOwnerWaste ? WasteTopCard() : CardAt(Slot(place)->CardHolded));
    // Either kRemoved or kKept ends the search. kKept comes up when the card lies over its own
    // place, and it then simply goes back there.
    if (result != kNotAPair) return result;
  }
  return kNotAPair;
}

void GameScript::RemoveCard(Card* card1, Card* card2) {
  if (SoundManagerScript* sound = Sound()) sound->PlayCardSwapping();
  if (card2) {
    const SequenceId id = StartSequence(ImplementRemoveDelay(card1, card2), "RemoveDelay");
    // Both cards carry the same id, so cancelling the removal for either one stops it for the
    // pair.
    card1->removalSequence = id;
    card2->removalSequence = id;
  } else {
    card1->removalSequence = StartSequence(ImplementRemoveDelay(card1), "RemoveDelay");
  }
  // The snapshot has to show the table after the play. It does so only if the sequence started
  // above has run up to its first wait by now, since that part marks the places empty.
  SetMemory();
  if (auto* rows = GetNode().GetComponent<RowAnimationScript>()) rows->CheckRowClearedAnim();
}

// Takes the card out of the game's records while it is still in sight, and returns the place it
// left, which is where the partner slides to.
Node* GameScript::MarkPlaceholderEmpty(Card* card1) {
  const int owner = card1->ownerDeckIndex;
  // A card on its way off the table lets the pointer through to the cards
  // under it.
  card1->SetTakesPointer(false);
  // Slot 0 going empty is what wins the game. The win begins as the card sets off, not when it has
  // left the screen.
  if (owner == 0) StartSequence(PerformGameComplete(), "GameComplete");
  if (rules::IsPyramidSlot(owner)) {
    // Only the flag changes. CardHolded stays, because UndoPlacement finds the card to bring back
    // through it.
    if (TopPlaceHolderData* slot = Slot(owner)) slot->IsEmpty = true;
    return SlotPlace(owner);
  }
  // The card played leaves the list wherever it stands in it; the waste's
  // top stays the same card unless it is the one played.
  if (DeckManager* deck = Deck()) {
    auto& list = deck->closeDeckArray;
    for (int p = 0; p < int(list.size()); ++p) {
      if (CardAt(list[size_t(p)]) != card1) continue;
      list.erase(list.begin() + p);
      // With the list 28, 29, 30 and the counter at 1, playing 29 leaves 28, 30 and the counter at
      // 0, so 28 is the waste's new top and 30 is still the next draw.
      if (p <= TopArrayCounter) --TopArrayCounter;
      break;
    }
  }
  return WastePlace();
}

Sequence GameScript::ImplementRemoveDelay(Card* card1, Card* card2) {
  // card1 is raised last so that it passes over card2 when it slides onto its place.
  card2->GetNode().SetAsLastSibling();
  card1->GetNode().SetAsLastSibling();
  MarkPlaceholderEmpty(card1);
  Node* place = MarkPlaceholderEmpty(card2);
  MoveCard(card1, place, kPairSlide);
  co_await Wait(kPairSlide);
  // This sequence is about to end by itself, so an undo from here on must stop the fly-offs
  // instead.
  card1->removalSequence = 0;
  card2->removalSequence = 0;
  card1->flyOffSequence = StartSequence(ImplementRemove(card1, 1), "Remove");
  card2->flyOffSequence = StartSequence(ImplementRemove(card2, 2), "Remove");
}

Sequence GameScript::ImplementRemoveDelay(Card* card1) {
  card1->GetNode().SetAsLastSibling();
  MarkPlaceholderEmpty(card1);
  co_await Wait(kKingDelay);
  card1->removalSequence = 0;
  card1->flyOffSequence = StartSequence(ImplementRemove(card1, 0), "Remove");
}

Sequence GameScript::ImplementRemove(Card* card, int i) {
  Node& node = card->GetNode();
  Tweens& tweens = GetEngine().Tween();
  // The first card of a pair drifts to one side and the second to the other, so they part as they
  // rise; a king, with 0, goes straight up.
  const float dx = i == 1 ? kSpread : i == 2 ? -kSpread : 0.0f;
  Vec3 at = node.LocalPosition();
  tweens.MoveLocal(node, {at.x + dx, at.y + kLiftHeight, 0}, kLift);
  // For a card lying straight the first term is 0, so the lift turns it to -720, two whole turns.
  // The fall goes on to -2520, five turns more.
  tweens.RotateTo(node, QuaternionZ(node.rotation) - 720.0f, kLift);
  co_await Wait(kLift);
  at = node.LocalPosition();
  tweens.MoveLocal(node, {at.x, at.y - FallBelowScreen(node), 0}, kFall);
  tweens.RotateTo(node, QuaternionZ(node.rotation) - 2520.0f, kFall);
  // The fall is still running as a tween at this point. Zero only says that no sequence is left to
  // stop; CancelRemoval kills the tween separately.
  card->flyOffSequence = 0;
}

// Entries 0 to TopArrayCounter of closeDeckArray are the waste, with the last of them on top, and
// the entries after it are the stock. At -1 the waste is empty and the answer is null.
Card* GameScript::WasteTopCard() const {
  const DeckManager* deck = Deck();
  if (!deck || TopArrayCounter < 0 || TopArrayCounter >= int(deck->closeDeckArray.size())) return nullptr;
  return CardAt(deck->closeDeckArray[size_t(TopArrayCounter)]);
}

bool GameScript::IsFree(const Card& card) const { return rules::PlaceFree(CurrentTable(), RulesPlace(card)); }

// Turns a card into the place the rules know it by. Of the cards outside the pyramid only the
// waste's top has one; the others get -1.
int GameScript::RulesPlace(const Card& card) const {
  if (rules::IsPyramidSlot(card.ownerDeckIndex)) return card.ownerDeckIndex;
  return WasteTopCard() == &card ? rules::kPlaceWaste : -1;
}

Card* GameScript::CardAtRulesPlace(int place) const {
  if (place == rules::kPlaceWaste) return WasteTopCard();
  const TopPlaceHolderData* slot = rules::IsPyramidSlot(place) ? Slot(place) : nullptr;
  return slot && !slot->IsEmpty ? CardAt(slot->CardHolded) : nullptr;
}

rules::Table GameScript::CurrentTable() const { return LiveTable(Master(), *this); }

// --- stock and waste ---

void GameScript::OpenOneTopCard() {
  if (gameState != GameState::playing) return;
  DeckManager* deck = Deck();
  if (!deck) return;
  if (SoundManagerScript* sound = Sound()) sound->PlayCardReveal();
  ++TopArrayCounter;
  const int n = int(deck->closeDeckArray.size());
  // With three cards in the list and the counter at 2, the next call makes it 3, past the last
  // index, and so recycles the waste instead of drawing.
  if (TopArrayCounter <= n - 1) {
    Card* card = CardAt(deck->closeDeckArray[size_t(TopArrayCounter)]);
    if (card) {
      card->GetNode().SetAsLastSibling();
      card->ownerDeckIndex = kOwnerWaste;
      if (!card->frontVisible) TurnCard(card, true);
      ResetSelection();
      MoveCard(card, WastePlace(), kDrawMove);
    }
  } else {
    TopArrayCounter = -1;
    // Runs backwards so that entry 0 is raised last and lies on top of the stock, matching the
    // order in which the next draws come.
    for (int p = n - 1; p >= 0; --p) {
      Card* card = CardAt(deck->closeDeckArray[size_t(p)]);
      if (!card) continue;
      card->GetNode().SetAsLastSibling();
      card->ownerDeckIndex = kOwnerStock;
      if (card->frontVisible) TurnCard(card, false);
      MoveCard(card, StockPlace(), kRecycleMove);
      ResetSelection();
    }
    UpdateScore(-kRecycleCost);
  }
  UpdateMoves();
}

// --- undo ---

void GameScript::SetMemory() { undoData.emplace_back(Master()); }

void GameScript::ClearUndoData() {
  while (!undoData.empty()) undoData.pop_back();
}

void GameScript::UndoListener() {
  if (undoData.size() < 2 || !canPressBtns) return;
  PlayClick();
  // The last entry is the table as it stands, and the one before it is where the undo goes back
  // to. Popping the last makes that target the current entry for the next undo.
  const UndoDataScript target = undoData[undoData.size() - 2];
  UndoPlacement(target);
  undoData.pop_back();
  // Score and moves are not brought back from the snapshot: an undo has its price and counts as a
  // move itself.
  UpdateScore(-kUndoCost);
  UpdateMoves();
  if (auto* rows = GetNode().GetComponent<RowAnimationScript>()) rows->CheckRowClearedAnim();
  ResetSelection();
}

void GameScript::CancelRemoval(Card* card) {
  // Killing the tween alone is not enough, as a sequence left running would later start the next
  // part of the flight on a card that is back in play.
  if (card->removalSequence != 0) StopSequence(card->removalSequence);
  if (card->flyOffSequence != 0) StopSequence(card->flyOffSequence);
  card->removalSequence = 0;
  card->flyOffSequence = 0;
  GetEngine().Tween().Kill(card->GetNode());
  card->SetTakesPointer(true);
}

// Brings back what the target snapshot holds and the table lacks. Removals only ever empty places,
// so a difference means a card to return. Draws and recycles take no snapshot and are not
// reversed, so a card from the waste may come back to a different waste from the one it left.
void GameScript::UndoPlacement(const UndoDataScript& undoHandle) {
  for (int s = 0; s < kSlots && s < int(undoHandle.bottomArr.size()); ++s) {
    TopPlaceHolderData* slot = Slot(s);
    if (!slot || undoHandle.bottomArr[size_t(s)] == slot->IsEmpty) continue;
    Card* card = CardAt(slot->CardHolded);
    if (!card) continue;
    card->GetNode().SetAsLastSibling();
    CancelRemoval(card);
    slot->IsEmpty = false;
    // Zero seconds puts the card straight in its place; the rotation is reset because the flight
    // may have been cut short in mid-turn.
    MoveCard(card, SlotPlace(s), 0);
    card->GetNode().rotation = 0;
  }

  DeckManager* deck = Deck();
  if (!deck) return;
  auto& list = deck->closeDeckArray;
  // Goes through the old list from the front and inserts each missing card at its old position, so
  // that the later entries line up again before they are compared.
  for (int p = 0; p < int(undoHandle.freeArr.size()); ++p) {
    const int a = undoHandle.freeArr[size_t(p)];
    if (p < int(list.size()) && list[size_t(p)] == a) continue;
    Card* card = CardAt(a);
    if (!card) continue;
    CancelRemoval(card);
    card->GetNode().rotation = 0;
    const Node* target = nullptr;
    // The card belongs inside the waste as it is now. The counter moves up with the insertion so
    // that the waste's top stays the same card.
    if (p <= TopArrayCounter) {
      ++TopArrayCounter;
      if (!card->frontVisible) TurnCard(card, true);
      target = WastePlace();
    } else if (p == TopArrayCounter + 1) {
      // The card comes right after the waste's top and becomes the new top. If 29 left position 1
      // and the counter fell to 0, this restores 1.
      TopArrayCounter = p;
      if (!card->frontVisible) TurnCard(card, true);
      card->GetNode().SetAsLastSibling();
      target = WastePlace();
    } else {
      // The waste was recycled since the card was played, so its position now lies in the stock
      // and it returns face down. For example, position 1 with the counter at -1 ends up here.
      if (card->frontVisible) TurnCard(card, false);
      card->ownerDeckIndex = kOwnerStock;
      target = StockPlace();
    }
    MoveCard(card, target, 0);
    list.insert(list.begin() + std::min(p, int(list.size())), a);
  }
  RestackWaste();
}

void GameScript::RestackWaste() {
  DeckManager* deck = Deck();
  if (!deck) return;
  // Raising the waste from bottom to top puts the drawing order right again after cards were put
  // back in the middle.
  for (int p = 0; p <= TopArrayCounter && p < int(deck->closeDeckArray.size()); ++p)
    if (Card* card = CardAt(deck->closeDeckArray[size_t(p)])) card->GetNode().SetAsLastSibling();
}

// --- shuffles and gifts ---

void GameScript::ShuffleBtnListener() {
  PlayClick();
  Prefs prefs(GetEngine().Prefs());
  const int left = prefs.Get(Key::ShuffleCount);
  if (left <= 0 || gameState != GameState::playing || !Master()) return;
  prefs.Add(Key::ShuffleCount, -1);
  // Holds off draws and another shuffle while the cards travel, as the slots still name their old
  // cards until RedistributeShuffledCards has run.
  gameState = GameState::pausing;
  std::vector<int> remaining;
  for (int s = 0; s < kSlots; ++s) {
    const TopPlaceHolderData* slot = Slot(s);
    if (slot && !slot->IsEmpty) remaining.push_back(slot->CardHolded);
  }
  Master()->GetShuffledList(remaining);
  TravelToNewSlots(remaining);
  // Snapshots from before the shuffle say which slots were filled but rely on the slots for the
  // cards, and those change now. An undo therefore cannot reach back past a shuffle.
  ClearUndoData();
  StartSequence(RedistributeShuffledCards(remaining), "Redistribute");
}

void GameScript::TravelToNewSlots(const std::vector<int>& shuffled) {
  // Each card flies straight from its slot to the one it is dealt to, the
  // whole redeal long; the cards are stacked in their new slots' order.
  size_t next = 0;
  // Filled slots take the list in order: with slots 3, 5 and 9 filled and the list 12, 3, 7, card
  // 12 goes to slot 3, card 3 to slot 5 and card 7 to slot 9. RedistributeShuffledCards has to
  // walk the slots the same way, or the records would not match the picture.
  for (int s = 0; s < kSlots && next < shuffled.size(); ++s) {
    const TopPlaceHolderData* slot = Slot(s);
    if (!slot || slot->IsEmpty) continue;
    if (Card* card = CardAt(shuffled[next++])) {
      MoveCard(card, SlotPlace(s), kShuffleTravel);
      card->GetNode().SetAsLastSibling();
    }
  }
}

Sequence GameScript::RedistributeShuffledCards(std::vector<int> availableCards) {
  co_await Wait(kShuffleTravel);
  for (int s = 0; s < kSlots && !availableCards.empty(); ++s) {
    TopPlaceHolderData* slot = Slot(s);
    if (!slot || slot->IsEmpty) continue;
    const int c = availableCards.front();
    slot->CardHolded = c;
    // The card is already on its way there (TravelToNewSlots).
    if (Card* card = CardAt(c)) card->ownerDeckIndex = s;
    availableCards.erase(availableCards.begin());
  }
  // Starts the history afresh with the shuffled table as the entry that later undos can return to.
  SetMemory();
  gameState = GameState::playing;
  ResetSelection();
  AlignShuffleBox();
}

void GameScript::GiftBtnListener() {
  Prefs prefs(GetEngine().Prefs());
  const int gifts = prefs.Get(Key::PresentCount);
  if (gifts <= 0 || gameState != GameState::playing) return;
  PlayClick();
  prefs.Add(Key::PresentCount, -1);
}

void GameScript::Gift3Shuffles() {
  shuffleCount = 3;
  Prefs(GetEngine().Prefs()).Set(Key::ShuffleCount, 3);
}

void GameScript::AlignShuffleBox() {
  Prefs prefs(GetEngine().Prefs());
  const int shuffles = prefs.Get(Key::ShuffleCount);
  const int gifts = prefs.Get(Key::PresentCount);
  // One box is shared by two buttons, and shuffles come first: with 2 shuffles and 1 gift only the
  // shuffle button shows, and the gift appears once the shuffles are used up.
  if (shuffles >= 1) {
    if (ShuffleBtn) ShuffleBtn->SetActive(true);
    if (GiftBtn) GiftBtn->SetActive(false);
    SetText(LabelOf(ShuffleBtn), std::to_string(shuffles));
    return;
  }
  if (ShuffleBtn) ShuffleBtn->SetActive(false);
  if (gifts >= 1) {
    if (GiftBtn) GiftBtn->SetActive(true);
    SetText(LabelOf(GiftBtn), std::to_string(gifts));
  } else if (GiftBtn) {
    GiftBtn->SetActive(false);
  }
}

// --- completion ---

Sequence GameScript::PerformGameComplete() {
  isGameCompleted = true;
  gameState = GameState::gamewon;
  // Set before the wait, so that leaving the table, closing the game or a pause can store the win
  // in its place.
  winRecordsPending_ = true;
  if (_celebration) _celebration->Play();
  // The win's wait, which a tap on the celebration cuts short.
  const double until = GetEngine().Time() + kWinDelay;
  while (GetEngine().Time() < until && !(_celebration && _celebration->Skipped())) co_await Wait(0);
  StoreWinRecords();
  Prefs prefs(GetEngine().Prefs());
  // The first win leads to the rating panel, once, and later ones go straight to the win panel.
  // From the rating, RateListener goes on to the win panel.
  if (prefs.Get(Key::RateDone) != 0) {
    ShowMenu(Code(PanelCode::Win));
  } else {
    prefs.Set(Key::RateDone, 1);
    ShowMenu(Code(PanelCode::Rate));
  }
}

// The records are written once, when the win's wait ends or, if the player
// leaves the table first, on the way out: a win is never lost. The rating is
// asked only when the wait ends on the table.
void GameScript::StoreWinRecords() {
  if (!winRecordsPending_) return;
  // Cleared before the writing, so that whichever of the callers comes first stores the win and
  // the others find nothing to do.
  winRecordsPending_ = false;
  Prefs prefs(GetEngine().Prefs());
  const int level = prefs.Add(Key::CurrLevel, 1);
  if (prefs.Get(Key::BestLevel) <= level) prefs.Set(Key::BestLevel, level);
  const int leastMoves = prefs.Get(Key::LeastMoves);
  if (leastMoves == 0 || leastMoves <= totalMoves) prefs.Set(Key::LeastMoves, totalMoves);
  prefs.Set(Key::CurrScore, score);
  if (prefs.Get(Key::BestScore) <= score) prefs.Set(Key::BestScore, score);
  prefs.Add(Key::TotalWins, 1);
  ReportWinsIfAny();
  const int bestTime = prefs.Get(Key::BestTime);
  // 0 means that no time is stored yet, so the first win sets it. After that 80 replaces 95, but
  // 95 does not replace 80.
  if (bestTime == 0 || timeToSolve <= bestTime) prefs.Set(Key::BestTime, timeToSolve);
}

// --- in-game menu ---

void GameScript::ShowMenu(int i) {
  // Stops the clock at its next tick; RemovePause undoes this when the panel closes.
  isGameCompleted = true;
  if (AndroidBackGame* back = BackKey()) back->isPopupActive = true;
  StartSequence(ShowPopUp(i), "ShowPopUp");
}

void GameScript::BottomBtnListener(int i) {
  // A won game asks nothing: its own panels follow.
  if (!canPressBtns || gameState == GameState::gamewon) return;
  // Locked until ShowPopUp has waited, so that a second press during the delay cannot ask for
  // another panel.
  canPressBtns = false;
  isGameCompleted = true;
  PlayClick();
  if (AndroidBackGame* back = BackKey()) back->isPopupActive = true;
  StartSequence(ShowPopUp(i), "ShowPopUp");
}

Sequence GameScript::ShowPopUp(int i) {
  co_await Wait(kPopupDelay);
  canPressBtns = true;
  if (SceneScript* scene = Scene()) scene->ShowPanelCode(i);
}

void GameScript::RemovePause() {
  if (AndroidBackGame* back = BackKey()) back->StartPopupOff();
  canPressBtns = true;
  // A won game's clock stays stopped at the win.
  if (gameState == GameState::gamewon) return;
  isGameCompleted = false;
  StartClock();
}

void GameScript::HoldForServiceScreen() {
  // Takes hold only of a table in play with nothing over it. If a panel had already paused the
  // game, closing the service screen must not start the clock beneath that panel.
  if (gameState != GameState::playing || isGameCompleted || !canPressBtns) return;
  isGameCompleted = true;
  canPressBtns = false;
  heldByServiceScreen = true;
}

void GameScript::ServiceScreenClosed() {
  if (!heldByServiceScreen) return;
  heldByServiceScreen = false;
  RemovePause();
}

// Ends the game on the table: its sequences, its cards, its turn.
void GameScript::LeaveTable() {
  // The order matters: the win is stored while its numbers stand, and the sequences stop before
  // the cards are destroyed because they hold pointers to them.
  StoreWinRecords();
  StopAllSequences();
  CleanOldCards();
  gameState = GameState::pausing;
}

void GameScript::MenuListener(int i) {
  // 0 is the answer that stays at the table; any other value leaves it for the home screen.
  if (i == 0) {
    RemovePause();
    return;
  }
  LeaveTable();
  if (SceneScript* scene = Scene()) {
    scene->GameVisibility(false);
    scene->HomeVisibility(true);
  }
  ResetTopTxtVals();
}

void GameScript::NewGameListener(int i) {
  if (i == 0) {
    RemovePause();
    return;
  }
  LeaveTable();
  ResetTopTxtVals();
  NormalGame();
}

// Unlike NewGameListener this does not call ResetTopTxtVals, which starts a new run, so the run
// goes on after a win.
void GameScript::WinListener() {
  LeaveTable();
  NormalGame();
}

void GameScript::LeaderFn() {
  PlayClick();
  ShowLeaderboardIfAny();
}

void GameScript::SoundBtnFn() {
  PlayClick();
  Prefs(GetEngine().Prefs()).Toggle(Key::Sounds);
  SetSoundFace();
}

void GameScript::NotifBtnFn() {
  PlayClick();
  Prefs(GetEngine().Prefs()).Toggle(Key::Notif);
  SetNotifFace();
}

void GameScript::SetSoundFace() {
  Node* mark = soundOffBtn ? soundOffBtn->Child(0) : nullptr;
  if (mark) mark->SetActive(Prefs(GetEngine().Prefs()).Get(Key::Sounds) == 1);
}

void GameScript::SetNotifFace() {
  Node* mark = NotifOffBtn ? NotifOffBtn->Child(0) : nullptr;
  if (mark) mark->SetActive(Prefs(GetEngine().Prefs()).Get(Key::Notif) == 1);
}

void GameScript::RateListener() { StartSequence(RateListenerCo(), "RateListener"); }

Sequence GameScript::RateListenerCo() {
  co_await Wait(kRateToWin);
  if (SceneScript* scene = Scene()) scene->WinVisibility(true);
}

// --- outside services ---

// The interstitial shows over the table while the game is set up under it.
void GameScript::ShowInterstitialIfAny() {
  if (Master() && Master()->_adHandle) Master()->_adHandle->ShowAd();
}

void GameScript::ReportWinsIfAny() {
  if (Master() && Master()->gpgsHandle) Master()->gpgsHandle->SendScoreToLeaderBoard();
}

void GameScript::ShowLeaderboardIfAny() {
  if (Master() && Master()->gpgsHandle) Master()->gpgsHandle->ShowLeaderboard();
}

}  // namespace velmora
