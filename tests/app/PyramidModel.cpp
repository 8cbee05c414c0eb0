/*
 * Replays script commands on a small copy of the table and compares the result with the game's
 * dumps. The constructor reads the deal; after that Apply changes the state for each command, and
 * Check compares it with a dump. Score changes are queued between dumps, because the clock's
 * penalties can fall anywhere among them and only the dump shows which total came out. Check
 * finishes by taking the dump's clock and score as the start of the next interval, so dumps must
 * be passed in the order they were made.
 */
#include "tests/app/PyramidModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace velmora::apptest {


namespace {

constexpr int kCards = 52;
constexpr int kSlots = 28;
// An owner from 0 to 27 is a pyramid slot; these two values lie above that range, which InPyramid
// relies on.
constexpr int kStockOwner = 30;
constexpr int kWasteOwner = 40;
constexpr int kPairSum = 13;
constexpr int kKing = 13;
constexpr int kRemovalPoints = 100;
constexpr int kRecyclePoints = -100;
constexpr int kClockPenalty = -50;
constexpr int kPenaltyEvery = 10;
// A wait this long lets every card finish its move back or onto a place.
constexpr double kSettleSeconds = 0.2;
constexpr double kPlaceTolerance = 0.5;

// Row r holds slots r(r+1)/2 ... r(r+1)/2 + r; its bonus when it empties.
constexpr int kRowBonus[7] = {10000, 5000, 3000, 2000, 1500, 1000, 500};

int RowStart(int r) { return r * (r + 1) / 2; }
int RowOf(int slot) {
  // Slot 12 gives row 4, since that row starts at 10 and the next at 15.
  int r = 0;
  while (RowStart(r + 1) <= slot) ++r;
  return r;
}

int ToInt(const std::string& s) {
  size_t used = 0;
  const int v = std::stoi(s, &used);
  // stoi alone would read "12abc" as 12; comparing the used length refuses it.
  if (used != s.size()) throw std::runtime_error("not a number: " + s);
  return v;
}

// The floor at zero makes order matter: from 50, -100 then +100 gives 100, but +100 then -100
// gives 50.
int Clamped(int score, int delta) { return std::max(0, score + delta); }

}  // namespace

std::string ClockText(int seconds) {
  char buf[32];
  // Minutes are not folded into hours, so 3725 seconds reads "Time: 62:05".
  std::snprintf(buf, sizeof buf, "Time: %02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

PyramidModel::PyramidModel(const Json& dealt) {
  const Json& cards = dealt.at("cards");
  if (cards.size() != size_t(kCards)) throw std::runtime_error("the dump does not hold 52 cards");
  for (int i = 0; i < kCards; ++i) {
    const Json& c = cards.at(size_t(i));
    value_.push_back(int(c.at("value").get<long long>()));
    owner_.push_back(i < kSlots ? i : kStockOwner);
    faceUp_.push_back(i < kSlots);
    if (i < kSlots) slotPlace_.push_back({c.at("x").get<double>(), c.at("y").get<double>()});
    // Cards 28 to 51 form the stock, drawn from the front of this list.
    if (i >= kSlots) closeDeck_.push_back(i);
  }
  stockPlace_ = {cards.at(size_t(kSlots)).at("x").get<double>(), cards.at(size_t(kSlots)).at("y").get<double>()};
  std::multiset<int> values(value_.begin(), value_.end());
  for (int v = 1; v <= 13; ++v) EXPECT_EQ(values.count(v), 4u) << "cards of value " << v;
  // Both clock values must be set before Check, which measures elapsed time from them. With
  // nothing queued and no time passed, that first Check also requires a score of 0.
  timeToSolve_ = int(dealt.at("timeToSolve").get<long long>());
  engineTime_ = dealt.at("time").get<double>();
  Check(dealt);
}

bool PyramidModel::Free(int card) const {
  if (card == WasteTop() && card >= 0) return true;
  if (!InPyramid(card)) return false;
  const int slot = owner_[size_t(card)];
  // A removed card keeps its slot number as owner, so InPyramid stays true for it and the empty
  // flag has to rule it out.
  if (slotEmpty_[size_t(slot)]) return false;
  const int r = RowOf(slot);
  if (r == 6) return true;
  // The two cards of the next row that overlap it.
  const int below = slot + r + 1;
  // Slot 12 in row 4 is covered by 12 + 4 + 1 = 17 and by 18; both must be empty.
  return slotEmpty_[size_t(below)] && slotEmpty_[size_t(below + 1)];
}

// top_ splits closeDeck_: positions 0 to top_ are the waste, later ones the stock, and -1 means
// nothing is drawn.
int PyramidModel::WasteTop() const { return top_ >= 0 ? closeDeck_[size_t(top_)] : -1; }

// Reads one target and moves at past it, so a drag can read its second target from there. An empty
// waste or stock gives -1, which Press and Drop take as no card.
int PyramidModel::CardOf(const std::vector<std::string>& w, size_t& at) const {
  if (at >= w.size()) throw std::runtime_error("a target is missing");
  const std::string& kind = w[at++];
  if (kind == "slot") return ToInt(w.at(at++));  // no shuffles: slot S holds card S
  if (kind == "card") return ToInt(w.at(at++));
  if (kind == "waste") return WasteTop();
  if (kind == "stock") return top_ + 1 < int(closeDeck_.size()) ? closeDeck_[size_t(top_ + 1)] : -1;
  throw std::runtime_error("the model knows no target " + kind);
}

void PyramidModel::Apply(const std::vector<std::string>& w) {
  if (w.empty()) return;
  const std::string& cmd = w[0];
  if (cmd == "wait") {
    // Waits are not added up: two of 0.1 s in a row do not count as settled.
    if (std::stod(w.at(1)) >= kSettleSeconds) settled_ = true;
    return;
  }
  // These commands may set cards moving, so places go unchecked until the next long enough wait.
  // For "press" and for clicks on other buttons this is the only effect.
  if (cmd == "tap" || cmd == "drag" || cmd == "click" || cmd == "press") settled_ = false;
  if (cmd == "tap") {
    size_t at = 1;
    Press(CardOf(w, at));
  } else if (cmd == "drag") {
    size_t at = 1;
    const int card = CardOf(w, at);
    if (w.at(at++) != "to") throw std::runtime_error("the model follows only drag T to T2");
    Drop(card, CardOf(w, at));
  } else if (cmd == "click" && w.at(1) == "DrawBtn") {
    if (!won_) Draw();
  }
}

void PyramidModel::Press(int card) {
  if (won_ || card < 0) return;
  // Pressing a stock card draws. It cannot gather the waste back, since a card is still left to
  // draw; only a click on DrawBtn can do that.
  if (owner_[size_t(card)] == kStockOwner) {
    Draw();
    return;
  }
  if (Free(card)) Tap(card);  // a covered card cannot be picked up
}

void PyramidModel::Tap(int card) {
  // A king goes on its own only when nothing is selected. Tapped second, it makes a sum above 13,
  // so the selection is just dropped.
  if (!selected_) {
    selected_ = card;
    if (value_[size_t(card)] == kKing) {
      Remove(card, -1);
      selected_.reset();
    }
    return;
  }
  if (*selected_ == card) return;
  const int first = *selected_;
  // A second card that does not match clears the selection without becoming the new one.
  selected_.reset();
  if (value_[size_t(first)] + value_[size_t(card)] == kPairSum) Remove(first, card);
}

void PyramidModel::Drop(int card, int partner) {
  if (won_ || card < 0 || !Free(card)) return;
  selected_.reset();
  // Both cards must be free before either goes, so a card cannot be paired with one it covers. A
  // king never leaves by dragging, as no partner brings the sum to 13.
  if (partner >= 0 && partner != card && Free(partner) && value_[size_t(card)] + value_[size_t(partner)] == kPairSum)
    Remove(card, partner);
}

void PyramidModel::Draw() {
  selected_.reset();
  ++top_;
  if (top_ < int(closeDeck_.size())) {
    const int c = closeDeck_[size_t(top_)];
    owner_[size_t(c)] = kWasteOwner;
    faceUp_[size_t(c)] = true;
  } else {
    // A draw past the last card gathers the waste back and turns up nothing. With all 24 cards
    // left, the 25th draw does this and the 26th shows the first card again. It still counts as a
    // move.
    top_ = -1;
    for (int c : closeDeck_) {
      owner_[size_t(c)] = kStockOwner;
      faceUp_[size_t(c)] = false;
    }
    pendingScore_.push_back(kRecyclePoints);
  }
  ++moves_;
}

void PyramidModel::Remove(int a, int b) {
  for (int card : {a, b}) {
    if (card < 0) continue;
    // Slot 0 is the tip of the pyramid; taking its card wins even if others remain.
    if (owner_[size_t(card)] == 0) won_ = true;
    if (InPyramid(card)) {
      slotEmpty_[size_t(owner_[size_t(card)])] = true;
    } else {
      // A card outside the pyramid must be the waste's top, which the callers ensure through Free.
      // Stepping top_ back uncovers the card drawn before it, and the next draw still finds the
      // card that followed.
      closeDeck_.erase(closeDeck_.begin() + top_);
      --top_;
    }
  }
  for (int r = 0; r < 7; ++r) {
    bool empty = true;
    for (int s = RowStart(r); s <= RowStart(r) + r; ++s) empty = empty && slotEmpty_[size_t(s)];
    // The flag pays each row's bonus once. Emptying the bottom row, slots 21 to 27, queues 500 and
    // then the 100 for the removal.
    if (empty && !rowCleared_[size_t(r)]) {
      rowCleared_[size_t(r)] = 1;
      pendingScore_.push_back(kRowBonus[r]);
    }
  }
  pendingScore_.push_back(kRemovalPoints);
  ++moves_;
  ++removals_;
}

void PyramidModel::Check(const Json& dump) {
  EXPECT_EQ(dump.at("gameState").get<std::string>(), won_ ? "gamewon" : "playing");
  EXPECT_EQ(dump.at("isGameCompleted").get<bool>(), won_);
  const Json& slots = dump.at("slots");
  for (int s = 0; s < kSlots; ++s) {
    // The slot still names its card after removal; only the empty flag changes.
    EXPECT_EQ(slots.at(size_t(s)).at("card").get<long long>(), s) << "slot " << s;
    EXPECT_EQ(slots.at(size_t(s)).at("empty").get<bool>(), slotEmpty_[size_t(s)]) << "slot " << s;
  }
  std::vector<int> deck;
  for (const Json& v : dump.at("closeDeckArray")) deck.push_back(int(v.get<long long>()));
  EXPECT_EQ(deck, closeDeck_) << "closeDeckArray";
  EXPECT_EQ(dump.at("topArrayCounter").get<long long>(), top_);

  const Json& cards = dump.at("cards");
  for (int i = 0; i < kCards; ++i) {
    const Json& c = cards.at(size_t(i));
    EXPECT_EQ(c.at("value").get<long long>(), value_[size_t(i)]) << "card " << i;
    EXPECT_EQ(c.at("owner").get<long long>(), owner_[size_t(i)]) << "card " << i;
    EXPECT_EQ(c.at("faceUp").get<bool>(), faceUp_[size_t(i)]) << "card " << i;
    EXPECT_EQ(c.at("glow").get<bool>(), selected_ == i) << "card " << i;
  }
  // The dump names the selected card by its "seq", so the index is looked up before comparing.
  if (selected_)
    EXPECT_EQ(dump.at("selected").at("card1").get<long long>(), cards.at(size_t(*selected_)).at("seq").get<long long>()) << "selected.card1";
  else
    EXPECT_TRUE(dump.at("selected").at("card1").is_null()) << "selected.card1";

  EXPECT_EQ(dump.at("moves").get<long long>(), moves_);
  EXPECT_EQ(dump.at("texts").at("moves").get<std::string>(), "Moves: " + std::to_string(moves_));
  std::vector<int> rows;
  for (const Json& v : dump.at("rowCleared")) rows.push_back(int(v.get<long long>()));
  EXPECT_EQ(rows, rowCleared_) << "rowCleared";
  // One snapshot when the game became playable, one after every removal.
  EXPECT_EQ(dump.at("undo").get<long long>(), 1 + removals_) << "undo snapshots";
  // The clock check must come first, because CheckScore overwrites the times it compares with.
  CheckClock(dump);
  CheckScore(dump);
  if (settled_) CheckPlaces(dump);
}

void PyramidModel::CheckClock(const Json& dump) {
  const int t = int(dump.at("timeToSolve").get<long long>());
  const double now = dump.at("time").get<double>();
  EXPECT_EQ(dump.at("texts").at("time").get<std::string>(), ClockText(t));
  EXPECT_GE(t, timeToSolve_) << "the clock never runs back";
  if (timeAtWin_) {
    // The clock stops at its pending tick after the win.
    EXPECT_LE(t, *timeAtWin_ + 1) << "the clock stops after the win";
  } else {
    // The shown clock has whole seconds while the engine's time has fractions, so they may differ
    // by up to one: 10 to 13 over 3.6 s is off by 0.6 and passes.
    EXPECT_LE(std::abs((t - timeToSolve_) - (now - engineTime_)), 1.0)
        << "the clock follows the time: " << timeToSolve_ << " -> " << t << " over " << now - engineTime_ << " s";
  }
  // Set after the checks, so the dump that first shows the win is still held to the running
  // clock's rule.
  if (won_ && !timeAtWin_) timeAtWin_ = t;
}

void PyramidModel::CheckScore(const Json& dump) {
  const int t = int(dump.at("timeToSolve").get<long long>());
  // Counts the multiples of ten passed: from 18 to 31 gives 3 - 1 = 2, for 20 and 30.
  const int ticks = t / kPenaltyEvery - timeToSolve_ / kPenaltyEvery;
  // The clock's penalties may fall before, between or after this interval's
  // score changes; each order is a score the game may rightly show.
  std::set<int> possible;
  // Puts all the ticks at one point in the queue and tries each point. From 30 with one +100 and
  // one tick, penalty first gives 0 then 100, penalty last gives 130 then 80, so 80 and 100 both
  // pass.
  for (size_t split = 0; split <= pendingScore_.size(); ++split) {
    int s = score_;
    for (size_t i = 0; i < pendingScore_.size(); ++i) {
      if (i == split)
        for (int k = 0; k < ticks; ++k) s = Clamped(s, kClockPenalty);
      s = Clamped(s, pendingScore_[i]);
    }
    // The inner loop ends before this last position, which is also the only one when nothing is
    // queued.
    if (split == pendingScore_.size())
      for (int k = 0; k < ticks; ++k) s = Clamped(s, kClockPenalty);
    possible.insert(s);
  }
  const int shown = int(dump.at("score").get<long long>());
  std::string list;
  for (int p : possible) list += " " + std::to_string(p);
  EXPECT_TRUE(possible.count(shown)) << "score " << shown << ", expected one of" << list;
  EXPECT_EQ(dump.at("texts").at("score").get<std::string>(), "Score: " + std::to_string(shown));
  // After a mismatch the model goes on from a score it holds possible, so a wrong figure is not
  // carried into the next interval.
  score_ = possible.count(shown) ? shown : *possible.begin();
  pendingScore_.clear();
  timeToSolve_ = t;
  engineTime_ = dump.at("time").get<double>();
}

void PyramidModel::CheckPlaces(const Json& dump) {
  const Json& cards = dump.at("cards");
  auto at = [&](int i, const Place& p, const char* where) {
    const Json& c = cards.at(size_t(i));
    EXPECT_NEAR(c.at("x").get<double>(), p.x, kPlaceTolerance) << "card " << i << " on " << where;
    EXPECT_NEAR(c.at("y").get<double>(), p.y, kPlaceTolerance) << "card " << i << " on " << where;
  };
  for (int i = 0; i < kSlots; ++i)
    if (!slotEmpty_[size_t(i)]) at(i, slotPlace_[size_t(i)], "its slot");
  for (size_t p = 0; p < closeDeck_.size(); ++p) {
    const int c = closeDeck_[p];
    if (int(p) > top_) {
      at(c, stockPlace_, "the stock");
    } else {
      // The deal shows no waste card, so the place is learned from the first settled dump that has
      // one and then held fixed. The distance test catches a drawn card that never left the stock.
      if (!wastePlace_) {
        wastePlace_ = Place{cards.at(size_t(c)).at("x").get<double>(), cards.at(size_t(c)).at("y").get<double>()};
        EXPECT_GT(std::hypot(wastePlace_->x - stockPlace_.x, wastePlace_->y - stockPlace_.y), 50.0)
            << "the waste lies apart from the stock";
      }
      at(c, *wastePlace_, "the waste");
    }
  }
}

}  // namespace velmora::apptest
