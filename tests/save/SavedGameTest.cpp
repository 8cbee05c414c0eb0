/*
 * Checks the saved-game text in both directions: a game written out and read back must equal the
 * one it came from, and a broken game or text must be refused with a fitting reason. One sample
 * game feeds the tests, which compare it whole, spoil one value before writing it, or cut and
 * extend its finished text.
 */
#include "save/SavedGame.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velmora {
namespace {

SavedGame Sample() {
  SavedGame g;
  g.deal.resize(52);
  // Filling from the back puts 51 at index 0 and 0 at index 51, so the 52 cards appear once each,
  // in descending order.
  std::iota(g.deal.rbegin(), g.deal.rend(), 0);
  std::vector<int> order(g.deal);
  rules::DealTable(order, g.table);
  g.table.slotEmpty[27] = 1;
  g.table.list.erase(g.table.list.begin());  // played from the waste
  g.table.top = 2;
  g.table.rowCleared = {0, 0, 0, 0, 0, 0, 1};
  g.table.score = 350;
  g.table.moves = 9;
  g.clock = 61;
  g.level = 4;
  g.runScore = 1200;
  g.shuffles = 1;
  g.gifts = 0;
  // One step carries list cards and no emptied slot, the other an emptied slot and no cards, so
  // each half of a step is tried both filled and blank.
  g.undo.push_back({{}, {28, 29, 30}});
  g.undo.push_back({{}, {}});
  g.undo.back().empty[27] = 1;
  return g;
}

TEST(SavedGame, ATextReadsBackAsTheSameGame) {
  const SavedGame g = Sample();
  std::string why;
  const auto back = ParseSavedGame(SerializeSavedGame(g), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, g);
  // An empty list and no undo steps are a game too.
  SavedGame bare = g;
  bare.table.list.clear();
  bare.table.top = -1;
  bare.undo.clear();
  const auto again = ParseSavedGame(SerializeSavedGame(bare), why);
  ASSERT_TRUE(again) << why;
  EXPECT_EQ(*again, bare);
}

TEST(SavedGame, TablesTheGameCannotShowAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(SavedGame&);
    const char* why;
  };
  const Case cases[] = {
      {"a card dealt twice", [](SavedGame& g) { g.deal[1] = g.deal[0]; }, "52 cards once each"},
      {"a short deal", [](SavedGame& g) { g.deal.pop_back(); }, "52 cards once each"},
      {"a slot card in the list", [](SavedGame& g) { g.table.list.push_back(g.table.slotCard[0]); }, "repeat a card"},
      {"two slots, one card", [](SavedGame& g) { g.table.slotCard[1] = g.table.slotCard[0]; }, "slot 1"},
      {"a card past the deck", [](SavedGame& g) { g.table.list[0] = 52; }, "repeat a card"},
      {"top past the list", [](SavedGame& g) { g.table.top = int(g.table.list.size()); }, "waste's top"},
      {"a flag of 2", [](SavedGame& g) { g.table.slotEmpty[3] = 2; }, "slot 3"},
      {"a row flag of 2", [](SavedGame& g) { g.table.rowCleared[0] = 2; }, "row flag"},
      {"a score below zero", [](SavedGame& g) { g.table.score = -1; }, "below zero"},
      {"an undo step past the deal", [](SavedGame& g) { g.undo[0].list.push_back(99); }, "undo step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGame g = Sample();
    c.spoil(g);
    std::string why;
    // The spoiled game still passes through the serializer, so the refusal has to come from the
    // parser. Each case starts from a new sample, which keeps one spoiled value from hiding the
    // next.
    EXPECT_FALSE(ParseSavedGame(SerializeSavedGame(g), why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST(SavedGame, TextsThatAreNoGameAreRefusedWithTheReason) {
  const std::string good = SerializeSavedGame(Sample());
  struct Case {
    std::string text;
    const char* why;
  };
  // The good text closes with an end line. Dropping its last character loses only the newline, and
  // since a moves line already stands before the end, adding another makes the repeat.
  const Case cases[] = {
      {"", "not a saved game"},
      {"velmora saved game 2\nend\n", "another version"},
      {good.substr(0, good.size() - 1), "cut short"},
      {good.substr(0, good.find("end\n")), "no end line"},
      {good + "moves 3\n", "after its end"},
      {good.substr(0, good.find("end\n")) + "moves 3\nend\n", "moves twice"},
      {good.substr(0, good.find("end\n")) + "colour 3\nend\n", "unknown line"},
      {"velmora saved game 1\nscore 1\nend\n", "no deal line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string why;
    EXPECT_FALSE(ParseSavedGame(c.text, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace velmora
