// A player's way through the screens with the real binary: splash, home,
// a pause in the settings, the won first deal, the rating and win panels,
// the next game of the run and the way home.

#include <gtest/gtest.h>

#include <set>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {


std::set<std::string> ShownPanels(const Json& dump) {
  std::set<std::string> shown;
  for (const auto& [name, on] : dump.at("panels").items())
    if (on.get<bool>()) shown.insert(name);
  return shown;
}

using Panels = std::set<std::string>;

// The dumps of the journey, in order.
enum Stop {
  kSplash,
  kHome,
  kPlaying,
  kSettingsOpen,
  kSettingsLater,
  kSettingsClosed,
  kRunningAgain,
  kWon,
  kRatingClosed,
  kWinPanel,
  kNextPressed,
  kNextGame,
  kBackHome,
  kStops
};

// The journey's script; without the next game it ends while the win button waits.
Script Journey(bool nextGame) {
  const Script opening{
      "set FirstTime 0",
      "dump",  // splash
      "wait 3.6",
      "dump",  // home
      "click PlayBtn",
      "wait 2.4",
      "wait 3",
      "dump",  // playing, the clock running
      "click SettingsBtn",
      "wait 1.1",
      "dump",  // settings over the table
      "wait 3",
      "dump",  // the clock has stopped
      "click SettingsCloseBtn",
      "wait 0.1",
      "dump",  // back at the table
      "wait 2",
      "dump",  // the clock runs again
  };
  const Script ending{
      "dump",  // won: the rating panel
      "click NotNowBtn",
      "wait 0.1",
      "dump",  // rating gone, win panel not yet
      "wait 0.2",
      "dump",  // the win panel
      "click WinBtn",
      "wait 0.1",
      "dump",  // the button's wait
  };
  const Script next{
      // The run's second game opens behind the house interstitial.
      "wait 2.6",      "click AdCloseBtn",  "dump",  // the next deal of the run
      "click HomeBtn", "wait 0.2", "dump",  // home again
  };
  return Join({opening, WithoutDumps(PlayOf(ReadScript("first_deal.txt"))), ending, nextGame ? next : Script{}});
}

TEST(Journey, FromTheSplashThroughAPausedGameToTheWinPanel) {
  const ScriptRun run = RunScript(Journey(false));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), size_t(kNextGame));
  const auto& d = run.dumps;

  EXPECT_EQ(ShownPanels(d[kSplash]), Panels{"SplashPanel"});
  EXPECT_EQ(ShownPanels(d[kHome]), Panels{"HomePanel"});

  EXPECT_EQ(ShownPanels(d[kPlaying]), Panels{"GamePanel"});
  EXPECT_EQ(d[kPlaying].at("gameState").get<std::string>(), "playing");
  EXPECT_EQ(StoredValue(d[kPlaying], "TotalPlayed"), 1);
  EXPECT_GE(d[kPlaying].at("timeToSolve").get<long long>(), 2);
  EXPECT_EQ(d[kPlaying].at("clockSequences").get<long long>(), 1);

  // The settings panel pauses: the clock stops and stays stopped.
  EXPECT_EQ(ShownPanels(d[kSettingsOpen]), (Panels{"GamePanel", "SettingsPanel"}));
  EXPECT_TRUE(d[kSettingsOpen].at("isGameCompleted").get<bool>());
  EXPECT_EQ(d[kSettingsOpen].at("clockSequences").get<long long>(), 0);
  EXPECT_EQ(d[kSettingsLater].at("timeToSolve").get<long long>(), d[kSettingsOpen].at("timeToSolve").get<long long>())
      << "the clock ran behind the settings panel";
  EXPECT_EQ(d[kSettingsLater].at("texts").at("time").get<std::string>(), d[kSettingsOpen].at("texts").at("time").get<std::string>());

  // Closing it resumes with one clock.
  EXPECT_EQ(ShownPanels(d[kSettingsClosed]), Panels{"GamePanel"});
  EXPECT_FALSE(d[kSettingsClosed].at("isGameCompleted").get<bool>());
  EXPECT_EQ(d[kSettingsClosed].at("clockSequences").get<long long>(), 1);
  EXPECT_GE(d[kRunningAgain].at("timeToSolve").get<long long>(), d[kSettingsClosed].at("timeToSolve").get<long long>() + 1);
  EXPECT_EQ(d[kRunningAgain].at("clockSequences").get<long long>(), 1);

  // The first win asks for a rating; "not now" leads to the win panel 0.2 s later.
  const long long score = d[kWon].at("score").get<long long>();
  EXPECT_EQ(d[kWon].at("gameState").get<std::string>(), "gamewon");
  EXPECT_GT(score, 0);
  EXPECT_EQ(ShownPanels(d[kWon]), (Panels{"GamePanel", "RatePanel"}));
  EXPECT_EQ(StoredValue(d[kWon], "CurrLevel"), 2);
  EXPECT_EQ(ShownPanels(d[kRatingClosed]), Panels{"GamePanel"});
  EXPECT_EQ(ShownPanels(d[kWinPanel]), (Panels{"GamePanel", "WinPanel"}));
  EXPECT_EQ(d[kWinPanel].at("score").get<long long>(), score);
  EXPECT_EQ(d[kWinPanel].at("texts").at("score").get<std::string>(), "Score: " + std::to_string(score));
  // The win panel shows the game's own figures.
  EXPECT_EQ(d[kWinPanel].at("win").at("score").get<std::string>(), std::to_string(score));
  EXPECT_EQ(d[kWinPanel].at("win").at("moves").get<std::string>(), std::to_string(d[kWinPanel].at("moves").get<long long>()));
  EXPECT_EQ(d[kWinPanel].at("win").at("time").get<std::string>(), d[kWinPanel].at("texts").at("time").get<std::string>().substr(6));
  EXPECT_EQ(ShownPanels(d[kNextPressed]), (Panels{"GamePanel", "WinPanel"})) << "the win button waits 0.2 s";
}

TEST(Journey, TheWinPanelLeadsToTheNextFixedDealAndHomeEndsTheRun) {
  const ScriptRun run = RunScript(Journey(true));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), size_t(kStops));
  const auto& d = run.dumps;

  // The next game of the run is the second fixed deal; the level carries on.
  const Json& next = d[kNextGame];
  EXPECT_EQ(ShownPanels(next), Panels{"GamePanel"});
  EXPECT_EQ(next.at("ads").at("showCount").get<long long>(), 2);
  EXPECT_EQ(next.at("gameState").get<std::string>(), "playing");
  EXPECT_EQ(StoredValue(next, "TotalPlayed"), 2);
  EXPECT_EQ(StoredValue(next, "CurrLevel"), 2);
  EXPECT_EQ(next.at("score").get<long long>(), 0);
  EXPECT_EQ(next.at("moves").get<long long>(), 0);
  EXPECT_TRUE(next.at("selected").at("last").is_null()) << "no card of the old deal is still named";
  const long long apex = next.at("slots").at(0).at("card").get<long long>();
  EXPECT_EQ(next.at("cards").at(size_t(apex)).at("index").get<long long>(), 4) << "the second fixed deal's apex";

  // Home ends the run.
  EXPECT_EQ(ShownPanels(d[kBackHome]), Panels{"HomePanel"});
  EXPECT_EQ(StoredValue(d[kBackHome], "CurrLevel"), 1);
  EXPECT_EQ(StoredValue(d[kBackHome], "CurrScore"), 0);
}

}  // namespace
}  // namespace velmora::apptest
