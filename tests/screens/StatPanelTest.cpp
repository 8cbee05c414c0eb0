// The statistics panel's figures, their refresh and reset, and the time texts.

#include <array>
#include <climits>

#include <gtest/gtest.h>

#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

using Figures = std::array<std::string, 6>;

// Copies the texts in the panel's order: wins, played, best score, least moves, best time, total
// time. The indices used in the tests below rest on this order, and the copy stays as read while
// the panel refreshes on.
Figures Shown(const StatPanel& s) {
  Figures out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = s.txtVals[i]->text;
  return out;
}

// The parameters follow the panel's order, which differs from the order in which a reset writes
// the keys.
void Store(ScreenScene& sc, int wins, int played, int bestScore, int moves, int bestTime, int total) {
  Prefs p = sc.t.P();
  p.Set(Key::TotalWins, wins);
  p.Set(Key::TotalPlayed, played);
  p.Set(Key::BestScore, bestScore);
  p.Set(Key::LeastMoves, moves);
  p.Set(Key::BestTime, bestTime);
  p.Set(Key::GlobalTime, total);
}

TEST(StatTime, FormatsHoursMinutesSeconds) {
  struct Case {
    int t;
    const char* text;
  };
  // Hours take as many digits as they need and never roll over into days: 360000 s is 100 hours.
  // INT32_MIN has no positive counterpart in 32 bits, yet must come out whole: 2147483648 = 596523
  // * 3600 + 14 * 60 + 8.
  const Case cases[] = {{0, "00:00:00"},    {9, "00:00:09"},    {59, "00:00:59"},     {3599, "00:59:59"},
                        {3661, "01:01:01"}, {4503, "01:15:03"}, {36000, "10:00:00"}, {360000, "100:00:00"},
                        // Stored values no clock makes: one sign, parts in range.
                        {-5, "-00:00:05"},  {-3661, "-01:01:01"}, {INT32_MAX, "596523:14:07"},
                        {INT32_MIN, "-596523:14:08"}};
  for (const Case& c : cases) EXPECT_EQ(StatPanel::GetFormattedTime(c.t), c.text) << c.t;
}

TEST(StatPanelFigures, ShownAtOnceInEntryOrder) {
  ScreenScene sc;
  sc.StartGame();
  // Best time and total time get the same 4503 seconds, so the two formats show side by side:
  // minutes run past 59 in "75:03", while the total splits off the hour in "01:15:03".
  Store(sc, 12, 40, 98765, 31, 75 * 60 + 3, 4503);
  sc.scene().StatVisibility(true);
  EXPECT_EQ(Shown(*sc.stats), (Figures{"12", "40", "98765", "31", "75:03", "01:15:03"}));
}

TEST(StatPanelFigures, NothingStoredShowsZeros) {
  ScreenScene sc;
  sc.t.Boot();
  sc.t.prefs.SetInt("TotalPlayed", 0);
  sc.scene().StatVisibility(true);
  EXPECT_EQ(Shown(*sc.stats), (Figures{"0", "0", "0", "0", "00:00", "00:00:00"}));
}

TEST(StatPanelFigures, NegativeValuesKeepTheirSign) {
  ScreenScene sc;
  sc.StartGame();
  Store(sc, -4, 1, -250, 0, 0, 0);
  sc.scene().StatVisibility(true);
  EXPECT_EQ(Shown(*sc.stats)[0], "-4");
  EXPECT_EQ(Shown(*sc.stats)[2], "-250");
}

TEST(StatPanelFigures, RefreshEverySecondWhileOpen) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().StatVisibility(true);
  // Stored after the panel opened, so only a refresh can bring it up: 0.9 s falls short of the
  // one-second period, and the further 0.2 s passes it.
  sc.t.P().Set(Key::TotalWins, 5);
  sc.t.Run(0.9);
  EXPECT_NE(Shown(*sc.stats)[0], "5");
  sc.t.Run(0.2);
  EXPECT_EQ(Shown(*sc.stats)[0], "5");
  // The total play time counts up on the open panel.
  // The game's clock adds its own second.
  sc.t.P().Set(Key::GlobalTime, 3661);
  sc.t.Run(1.0);
  EXPECT_EQ(Shown(*sc.stats)[5], "01:01:02");
}

TEST(StatPanelFigures, ResetStoresTheStartValuesInOrderAndShowsThem) {
  ScreenScene sc;
  sc.StartGame();
  Store(sc, 12, 40, 98765, 31, 300, 4503);
  sc.scene().StatVisibility(true);
  // Drops the writes made by the setup, so that the list begins with those of the first reset.
  sc.t.prefs.writes.clear();
  sc.Clicks();
  sc.stats->ResetStat();
  sc.stats->ResetStat();  // no guard: every press resets
  EXPECT_EQ(sc.Clicks(), 0);
  const std::vector<std::string> order = {"TotalPlayed", "TotalWins", "BestScore", "LeastMoves", "BestTime", "GlobalTime"};
  // Guards the range below, which would otherwise run past the end. Only the first six writes are
  // compared, as the second press adds its own after them.
  ASSERT_GE(sc.t.prefs.writes.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(sc.t.prefs.writes.begin(), sc.t.prefs.writes.begin() + 6), order);
  EXPECT_EQ(sc.t.P().Get(Key::TotalPlayed), 1);
  sc.t.Run(1.05);
  // The total time goes on counting with the game's clock, so no fixed text is expected of it
  // here.
  const Figures shown = Shown(*sc.stats);
  EXPECT_EQ(shown[0], "0");
  EXPECT_EQ(shown[1], "1");
  EXPECT_EQ(shown[2], "0");
  EXPECT_EQ(shown[3], "0");
  EXPECT_EQ(shown[4], "00:00");
}

TEST(StatPanelFigures, CloseStopsTheRefreshAtOnce) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().StatVisibility(true);
  sc.stats->CloseBtnListener();
  EXPECT_FALSE(sc.stats->isScreenActive);
  // Stored after the close; a refresh still running would replace the 0 read at opening within the
  // 1.1 s.
  sc.t.P().Set(Key::TotalWins, 9);
  sc.t.Run(1.1);
  EXPECT_EQ(Shown(*sc.stats)[0], "0");
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().StatPanel));
}

TEST(StatPanelFigures, HelpOpensOverTheRefreshingPanel) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().StatVisibility(true);
  sc.stats->ScoreFn();
  sc.t.Run(0.25);
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().HelpPanel));
  sc.help->BtnFn();
  sc.t.Run(0.25);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().HelpPanel));
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().StatPanel));
  // A new value must still arrive after the help panel has come and gone, which shows that the
  // refresh outlived it.
  sc.t.P().Set(Key::BestScore, 777);
  sc.t.Run(1.05);
  EXPECT_EQ(Shown(*sc.stats)[2], "777");
}

}  // namespace
}  // namespace velmora::testing
