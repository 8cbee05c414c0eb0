// What the table answers with, through the driver on the first fixed deal:
// the row flash over the row it rewards, a refused tap, a shuffle that flies
// slot to slot, and the win's celebration.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

const Script kOpening = {"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.4"};

// The play of the first deal with a dump `after` seconds past each removal.
Script PlayDumpingAfterEachRemoval(double after) {
  Script out;
  for (const std::string& line : WithoutDumps(PlayOf(ReadScript("first_deal.txt")))) {
    if (line.rfind("wait 1.8", 0) == 0) {
      out.push_back("wait " + std::to_string(after));
      out.push_back("dump");
      out.push_back("wait " + std::to_string(1.8 - after));
    } else {
      out.push_back(line);
    }
  }
  return out;
}

const Json& CardInSlot(const Json& dump, int slot) {
  return dump.at("cards").at(dump.at("slots").at(size_t(slot)).at("card").get<size_t>());
}

std::vector<std::string> Sounds(const Json& dump) { return dump.at("sounds").get<std::vector<std::string>>(); }

bool Has(const std::vector<std::string>& sounds, const std::string& name) {
  return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

TEST(TableLook, TheRowFlashShowsOverTheClearedRowWithItsBonus) {
  const ScriptRun run = RunScript(Join({kOpening, {"dump"}, PlayDumpingAfterEachRemoval(0.3)}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const Json& dealt = run.dumps.front();
  struct Shown {
    int row;
    std::string text;
    double y;
  };
  std::vector<Shown> shown;
  for (const Json& d : run.dumps)
    if (!d.at("rowFlash").is_null())
      shown.push_back({d["rowFlash"]["row"].get<int>(), d["rowFlash"]["text"].get<std::string>(),
                       d["rowFlash"]["y"].get<double>()});
  // The first deal clears the rows one by one from the bottom.
  const char* texts[] = {"+10000", "+5000", "+3000", "+2000", "+1500", "+1000", "+500"};
  ASSERT_EQ(shown.size(), 7u);
  for (size_t i = 0; i < shown.size(); ++i) {
    const int row = 6 - int(i);
    EXPECT_EQ(shown[i].row, row);
    EXPECT_EQ(shown[i].text, texts[row]);
    // Level with the row's cards as they were dealt.
    EXPECT_DOUBLE_EQ(shown[i].y, CardInSlot(dealt, row * (row + 1) / 2).at("y").get<double>()) << "row " << row;
  }
}

TEST(TableLook, ARefusedTapShakesTheCardWithAQuietSound) {
  struct Case {
    const char* name;
    Script taps;  // the last one is refused, on `slot`
    int slot;
  };
  const Case cases[] = {{"a covered card", {"tap slot 0"}, 0},
                        {"a wrong second card", {"tap slot 22", "tap slot 24"}, 24}};
  for (const Case& c : cases) {
    for (int sound : {1, 0}) {
      SCOPED_TRACE(std::string(c.name) + (sound ? ", sound on" : ", sound off"));
      const ScriptRun run = RunScript(Join({kOpening, {"set Sounds " + std::to_string(sound), "dump"}, c.taps,
                                            {"frames 2", "dump", "wait 0.3", "dump"}}));
      ASSERT_EQ(run.result.status, 0) << run.result.err;
      ASSERT_EQ(run.dumps.size(), 3u);
      const double home = CardInSlot(run.dumps[0], c.slot).at("x").get<double>();
      EXPECT_GT(std::abs(CardInSlot(run.dumps[1], c.slot).at("x").get<double>() - home), 1.0) << "mid-shake";
      EXPECT_EQ(CardInSlot(run.dumps[1], c.slot).at("y"), CardInSlot(run.dumps[0], c.slot).at("y"));
      EXPECT_EQ(CardInSlot(run.dumps[2], c.slot).at("x").get<double>(), home) << "back in place";
      EXPECT_EQ(Has(Sounds(run.dumps[1]), "refuse"), sound == 1);
      EXPECT_TRUE(run.dumps[2].at("selected").at("card1").is_null());
    }
  }
  // A tap the rules take is not refused.
  const ScriptRun king = RunScript(Join({kOpening, {"dump", "tap slot 21", "frames 2", "dump"}}));
  EXPECT_FALSE(Has(Sounds(king.dumps.back()), "refuse"));
}

TEST(TableLook, AShuffleFliesEachCardStraightFromItsSlotToItsNewOne) {
  const ScriptRun run =
      RunScript(Join({kOpening, {"dump", "click ShuffleBtn", "frames 8", "dump", "wait 0.6", "dump"}}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  const Json &before = run.dumps[0], &mid = run.dumps[1], &after = run.dumps[2];
  int moving = 0;
  for (int s = 0; s < 28; ++s) {
    const size_t card = after["slots"][size_t(s)]["card"].get<size_t>();
    int from = -1;  // the slot the card held before the shuffle
    for (int t = 0; t < 28; ++t)
      if (before["slots"][size_t(t)]["card"].get<size_t>() == card) from = t;
    ASSERT_GE(from, 0);
    const double ax = before["cards"][card]["x"], ay = before["cards"][card]["y"];
    const double bx = after["cards"][card]["x"], by = after["cards"][card]["y"];
    const double mx = mid["cards"][card]["x"], my = mid["cards"][card]["y"];
    // On the straight line between the two slots, not by way of the waste.
    const double len = std::hypot(bx - ax, by - ay);
    const double off = len > 0 ? std::abs((bx - ax) * (my - ay) - (by - ay) * (mx - ax)) / len
                               : std::hypot(mx - ax, my - ay);
    EXPECT_LT(off, 0.5) << "card " << card << " from slot " << from << " to slot " << s;
    if (len > 0 && std::hypot(mx - ax, my - ay) > 1 && std::hypot(mx - bx, my - by) > 1) ++moving;
  }
  EXPECT_GT(moving, 14) << "mid-shuffle most cards are on their way";
}

// The first deal up to its winning tap on the apex, `before` just before it.
Script UpToTheWin(const Script& before = {}) {
  Script play = WithoutDumps(PlayOf(ReadScript("first_deal.txt")));
  while (!play.empty() && play.back().rfind("tap slot 0", 0) != 0) play.pop_back();
  play.insert(play.end() - 1, before.begin(), before.end());
  return Join({kOpening, play});
}

TEST(TableLook, TheWinIsCelebratedAndATapSkipsToThePanel) {
  // Left alone, the celebration plays out the win's wait before the records.
  const ScriptRun full = RunScript(Join({UpToTheWin(), {"wait 1.2", "dump", "wait 0.7", "dump"}}));
  ASSERT_EQ(full.result.status, 0) << full.result.err;
  EXPECT_EQ(StoredValue(full.dumps[0], "TotalWins"), 0);
  EXPECT_TRUE(Has(Sounds(full.dumps[0]), "win"));
  EXPECT_EQ(StoredValue(full.dumps[1], "TotalWins"), 1);
  EXPECT_TRUE(full.dumps[1]["panels"]["RatePanel"].get<bool>());

  // A tap cuts it short: the records and the panel come at once.
  const ScriptRun skipped = RunScript(Join({UpToTheWin(), {"frames 10", "click WinSkip", "wait 0.3", "dump"}}));
  ASSERT_EQ(skipped.result.status, 0) << skipped.result.err;
  EXPECT_EQ(StoredValue(skipped.dumps[0], "TotalWins"), 1);
  EXPECT_TRUE(skipped.dumps[0]["panels"]["RatePanel"].get<bool>());
  EXPECT_EQ(skipped.dumps[0]["score"], full.dumps[1]["score"]);

  // With sound off it is silent.
  const ScriptRun quiet = RunScript(Join({UpToTheWin({"set Sounds 0"}), {"wait 1.9", "dump"}}));
  ASSERT_EQ(quiet.result.status, 0) << quiet.result.err;
  EXPECT_FALSE(Has(Sounds(quiet.dumps[0]), "win"));
  EXPECT_EQ(StoredValue(quiet.dumps[0], "TotalWins"), 1);
}

}  // namespace
}  // namespace velmora::apptest
