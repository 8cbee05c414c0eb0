#pragma once
// The running game: its state, score, moves and clock; the deal; pairing and
// removal; the stock; undo; shuffles and gifts; the win; and the in-game
// menu's pause, resume, leave and new-game operations.

#include <string>
#include <vector>

#include "game/UndoDataScript.h"
#include "game/rules/Table.h"
#include "platform/Component.h"
#include "platform/Geometry.h"

namespace velmora {

class AndroidBackGame;
class Card;
class Node;
class Text;
class WinCelebrationScript;

class GameScript : public Component {
 public:
  enum class GameState { playing = 0, pausing = 1, gameover = 2, gamewon = 3 };

  static GameScript* Instance;

  bool isCardSelected = false;
  Text* timeTxt = nullptr;
  Text* scoreTxt = nullptr;
  Text* movesTxt = nullptr;
  Card* selectedCard1 = nullptr;
  Card* selectedCard2 = nullptr;
  Card* lastSelected = nullptr;
  Node* ShuffleBtn = nullptr;
  Node* GiftBtn = nullptr;
  Node* soundOffBtn = nullptr;
  Node* NotifOffBtn = nullptr;
  int TopArrayCounter = -1;
  bool isGameCompleted = false;
  bool isClockRunning = false;
  GameState gameState = GameState::playing;
  std::vector<UndoDataScript> undoData;
  int timeToSolve = 0;
  int score = 0;
  int totalMoves = 0;
  int currLevel = 0;
  int presentCount = 0;
  int shuffleCount = 0;
  bool canPressBtns = false;
  // Set by a continued game: the next entry resets the table but deals
  // nothing, for the saved table to be put back instead.
  bool skipNextDeal = false;
  // Plays over the cleared table during the win's wait (set in the scene).
  WinCelebrationScript* _celebration = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // --- lifecycle ---
  void NormalGame();
  void RestartGame() { NormalGame(); }
  void EntryPoint();
  void ResetLocalData();
  Sequence InitGame();
  Sequence RealignDelay();
  void MakeGamePlayable();
  Sequence UpdateTime();
  static std::string SetTime(int t);
  void UpdateScore(int e);
  void UpdateMoves();
  void CleanOldCards();
  void ResetTopTxtVals();

  // --- selection and pairing ---
  int CheckPossibilityOfFixed(Card* card1);
  int CheckPossibilityOfFixed(Card* card1, Card* card2);
  void MarkCard(Card* card);
  void CheckPossibilityOfTap(Card* card);
  void MarkDraggedCard(Card* card);
  // A tap the rules refuse: the card shakes and a quiet sound plays.
  void RefuseCard(Card* card);
  void ResetSelectedCards(int pd);
  void ResetSelection();
  void ShowGlow();
  void HideGlow();
  void ReAlignCard(Card* card);
  int CheckLocation(Card* card);
  // Where a dropped card would land: the slots still holding a card within
  // reach of where it stands, then the waste (kOwnerWaste) when it is.
  std::vector<int> PlacesWithinReach(const Card& card) const;
  void RemoveCard(Card* card1, Card* card2);
  Node* MarkPlaceholderEmpty(Card* card1);
  Sequence ImplementRemoveDelay(Card* card1, Card* card2);
  Sequence ImplementRemoveDelay(Card* card1);
  Sequence ImplementRemove(Card* card, int i);
  // The waste's top card, or null when the waste is empty.
  Card* WasteTopCard() const;
  // Whether a card may pair: a pyramid card in its slot and uncovered, or the waste's top.
  bool IsFree(const Card& card) const;
  // The card's place for the rules core: its slot, kPlaceWaste for the
  // waste's top, -1 for any other card.
  int RulesPlace(const Card& card) const;
  // The card at a rules place (a slot still holding its card, or the waste's top), or null.
  Card* CardAtRulesPlace(int place) const;
  // The live table as the rules core's plain values (see LiveTable).
  rules::Table CurrentTable() const;

  // --- stock and waste ---
  void OpenOneTopCard();

  // --- undo ---
  void SetMemory();
  void ClearUndoData();
  void UndoListener();
  void UndoPlacement(const UndoDataScript& undoHandle);
  // Lays the waste's cards over one another in the order they were drawn,
  // so that the top by the rules is the one in front.
  void RestackWaste();

  // --- shuffles and gifts ---
  void ShuffleBtnListener();
  Sequence RedistributeShuffledCards(std::vector<int> availableCards);
  void TravelToNewSlots(const std::vector<int>& shuffled);
  void GiftBtnListener();
  void Gift3Shuffles();
  void AlignShuffleBox();

  // --- completion ---
  Sequence PerformGameComplete();
  // Writes the won game's records, once; does nothing when none are due.
  void StoreWinRecords();

  // --- in-game menu ---
  void ShowMenu(int i);
  void BottomBtnListener(int i);
  Sequence ShowPopUp(int i);
  void RemovePause();
  // A services' screen over the table (the interstitial, the leaderboard)
  // holds play: the clock waits until it closes.
  void HoldForServiceScreen();
  void ServiceScreenClosed();
  bool heldByServiceScreen = false;
  void MenuListener(int i);
  void NewGameListener(int i);
  void WinListener();
  void LeaderFn();
  void SoundBtnFn();
  void NotifBtnFn();
  void SetSoundFace();
  void SetNotifFace();
  void RateListener();
  Sequence RateListenerCo();

 private:
  void LeaveTable();
  // Places on the table and the managers reached through MasterScript.
  static Vec3 PlaceOf(const Node* place);
  static Node* SlotPlace(int s);
  static Node* WastePlace();
  static Node* StockPlace();
  Card* CardAt(int index) const;
  void MoveCard(Card* card, const Node* place, double seconds);
  static void TurnCard(Card* card, bool faceUp);
  void PlayClick();
  AndroidBackGame* BackKey() const;
  static void SetText(Text* text, const std::string& value);

  // Ends the removal sequences that carry a card and stops its motion, so
  // that a card put back by undo stays where undo puts it.
  void CancelRemoval(Card* card);
  // Starts the clock, ending any clock sequence still waiting for its tick:
  // exactly one clock runs at a time.
  void StartClock();
  // Re-arms the back key on a freshly dealt table (see the definition).
  void ReleaseBackKey();

  // The ads and leaderboard components plug in here; in a build without
  // them the handles are null and these do nothing.
  void ShowInterstitialIfAny();
  void ReportWinsIfAny();
  void ShowLeaderboardIfAny();

  SequenceId clockSequence_ = 0;
  bool winRecordsPending_ = false;
};

}  // namespace velmora
