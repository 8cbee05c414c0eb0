#pragma once
// An independent model of the table's rules, driven by the commands of a
// script (tap, drag, the draw button) and checked against each dump of the
// real game: slots, stock and waste, every card's owner and face, moves,
// score with row bonuses and clock penalties, the texts, the selection.
// Automatic moves are off, as in a fresh store.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::apptest {

// A dump line as read back.
using Json = nlohmann::json;

class PyramidModel {
 public:
  // The table as dealt, read from the first dump after a deal; checks that it is the deal.
  explicit PyramidModel(const Json& dealt);

  // Carries out one script line; lines that do not touch the table only
  // tell whether the cards have had time to settle.
  void Apply(const std::vector<std::string>& words);
  // Checks a dump against the model with test expectations, then takes its clock.
  void Check(const Json& dump);

  bool Won() const { return won_; }
  int Removals() const { return removals_; }

 private:
  struct Place {
    double x = 0, y = 0;
  };

  bool InPyramid(int card) const { return owner_[size_t(card)] <= 27; }
  bool Free(int card) const;
  int WasteTop() const;
  int CardOf(const std::vector<std::string>& words, size_t& at) const;
  void Press(int card);
  void Tap(int card);
  void Drop(int card, int partner);
  void Draw();
  void Remove(int a, int b);
  void CheckScore(const Json& dump);
  void CheckClock(const Json& dump);
  void CheckPlaces(const Json& dump);

  std::vector<int> value_, owner_;
  std::vector<bool> faceUp_;
  std::vector<bool> slotEmpty_ = std::vector<bool>(28, false);
  std::vector<int> closeDeck_;
  int top_ = -1;
  std::optional<int> selected_;
  int moves_ = 0;
  int score_ = 0;
  int removals_ = 0;
  std::vector<int> pendingScore_;  // score changes since the last dump, in order
  std::vector<int> rowCleared_ = std::vector<int>(7, 0);
  bool won_ = false;

  int timeToSolve_ = 0;
  double engineTime_ = 0;
  std::optional<int> timeAtWin_;

  bool settled_ = true;
  std::vector<Place> slotPlace_;
  Place stockPlace_;
  std::optional<Place> wastePlace_;
};

// "Time: " + mm:ss as the game writes its clock.
std::string ClockText(int seconds);

}  // namespace velmora::apptest
