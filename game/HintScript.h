#pragma once
// Hints and the table's verdict. The table is solved off the frame (through
// the engine's worker) whenever it changes; a press on the hint control
// shows the answer as soon as it is there: the cards of the next move of a
// winning line glow (the stock glows when that move is a draw or the
// recycle), or, when the table can no longer be won, a notice offers undo
// or a new game. Hints cost nothing and store nothing; any change of the
// table takes a shown hint away.

#include <memory>
#include <optional>
#include <vector>

#include "game/rules/Solver.h"
#include "platform/Component.h"

namespace velmora {

class Card;
class Image;
class Node;

class HintScript : public Component {
 public:
  // The hint shown: the cards to play (by deal position), or the stock, or the notice.
  struct Shown {
    std::vector<int> cards;
    bool stock = false;
    bool lost = false;
  };

  // A solve gives up after this many positions; the answer is then unknown.
  static constexpr int64_t kNodeBudget = 4'000'000;

  Node* HintBtn = nullptr;
  Node* HintNotice = nullptr;
  Image* StockGlow = nullptr;

  void Update() override;
  void OnDestroy() override;

  void HintBtnListener();
  void HideNotice();

  // What is shown now; nothing while no hint is up.
  const std::optional<Shown>& Hint() const { return shown_; }
  // Whether the table as it is can still be won; nothing while unknown.
  std::optional<bool> Winnable() const;

 private:
  void Ask();
  void TakeAnswer(const rules::Table& table, const rules::SolveResult& result);
  void ShowAnswer();
  void ClearHint();
  void SetGlow(Card* card, bool on);

  rules::Table table_;                         // the table the verdict is for
  rules::Table now_;                           // read each frame into the same storage
  bool known_ = false;                         // table_ has been read from the game
  std::optional<rules::SolveResult> answer_;   // the solver's answer for table_
  bool asking_ = false;                        // a solve is under way
  bool wanted_ = false;                        // the player asked for a hint
  std::optional<Shown> shown_;
  std::vector<Card*> glowing_;
  // Completions check this: the component may go before its answer comes.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmora
