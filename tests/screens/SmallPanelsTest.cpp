// The home screen's buttons, the splash screen and the win panel's figures.

#include <gtest/gtest.h>

#include "screens/AppSettings.h"
#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

TEST(HomeButtons, PlayResetsTheRunAndDealsOnTheGamePanel) {
  ScreenScene sc;
  sc.StartGame();
  sc.GoHome();
  // A copy of the handle, not of the values: later reads through p see what the button has stored.
  Prefs p = sc.t.P();
  // Each value differs from the one a new run begins with (score 0, level 1, both counts 3), so a
  // reset that was left out would show.
  p.Set(Key::CurrScore, 500);
  p.Set(Key::CurrLevel, 4);
  p.Set(Key::PresentCount, 0);
  p.Set(Key::ShuffleCount, 1);
  const int played = p.Get(Key::TotalPlayed);
  sc.home->BtnListsner(0);
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_EQ(p.Get(Key::CurrScore), 0);
  EXPECT_EQ(p.Get(Key::CurrLevel), 1);
  EXPECT_EQ(p.Get(Key::PresentCount), 3);
  EXPECT_EQ(p.Get(Key::ShuffleCount), 3);
  EXPECT_FALSE(ScreenScene::Shown(sc.t.homePanel));
  EXPECT_TRUE(ScreenScene::Shown(sc.t.gamePanel));
  EXPECT_EQ(p.Get(Key::TotalPlayed), played + 1);
}

TEST(HomeButtons, HelpStoreAndOtherCodesAllClick) {
  struct Case {
    int code;
    bool help;
    bool store;
  };
  // Code 2 opens the help and 3 the store; 1, 4 and -1 do nothing beyond the click. The home panel
  // stays open for all five.
  const Case cases[] = {{1, false, false}, {2, true, false}, {3, false, true}, {4, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ScreenScene sc;
    sc.StartGame();
    sc.GoHome();
    // Empties the list, so that only links opened by the button are compared.
    sc.t.device.TakeLinks();
    sc.home->BtnListsner(c.code);
    EXPECT_EQ(sc.Clicks(), 1);
    EXPECT_EQ(ScreenScene::Shown(sc.scene().HelpPanel), c.help);
    EXPECT_TRUE(ScreenScene::Shown(sc.t.homePanel));
    const std::vector<std::string> links = sc.t.device.TakeLinks();
    EXPECT_EQ(links, c.store ? std::vector<std::string>{DefaultAppSettings().storeLink} : std::vector<std::string>{});
  }
}

TEST(HomeButtons, TermsAndPrivacyOpenTheirLinksWithoutAClick) {
  ScreenScene sc;
  const AppSettings custom{"https://a.example/store", "https://a.example/terms", "https://a.example/privacy",
                           "", "", ""};
  // Handed over before the game boots: the links given here must outlast the start and replace the
  // defaults filled in at creation.
  sc.home->UseSettings(custom);
  sc.StartGame();
  sc.GoHome();
  sc.t.device.TakeLinks();
  sc.home->TermBtn();
  sc.home->PPBtn();
  sc.home->BtnListsner(3);
  EXPECT_EQ(sc.t.device.TakeLinks(),
            (std::vector<std::string>{custom.termsLink, custom.privacyLink, custom.storeLink}));
  // Three links but one click: it belongs to the store button, and the two others are silent.
  EXPECT_EQ(sc.Clicks(), 1);
}

TEST(HomeButtons, LinksAreFilledAtCreationFromTheDefaults) {
  ScreenScene sc;
  sc.t.Boot();
  // The order matters: the terms link comes first, the privacy link second.
  EXPECT_EQ(sc.home->url, (std::vector<std::string>{DefaultAppSettings().termsLink, DefaultAppSettings().privacyLink}));
}

TEST(Splash, GivesWayToItsTargetAfterThreeAndAHalfSeconds) {
  // The fixture's default options start on the table; plain options begin with the splash screen.
  ScreenScene sc{SceneOptions{}};
  sc.t.Boot();
  // The two runs end at 3.45 s and 3.55 s, so the change is pinned to within 0.05 s of 3.5 s.
  sc.t.Run(3.45);
  EXPECT_TRUE(ScreenScene::Shown(sc.splashNode));
  EXPECT_FALSE(ScreenScene::Shown(sc.splashTarget));
  sc.t.Run(0.1);
  EXPECT_FALSE(ScreenScene::Shown(sc.splashNode));
  EXPECT_TRUE(ScreenScene::Shown(sc.splashTarget));
}

TEST(WinPanel, ShowsTheFinishedGamesFigures) {
  ScreenScene sc;
  sc.StartGame();
  sc.t.game->ShowMenu(99);
  sc.t.Run(1.1);  // the clock's pending tick lands, then it stops
  // The figures are set only once the clock stands still, since a late tick would change the time,
  // and before the panel is shown, since it fills its texts on showing.
  sc.t.game->score = 1234;
  sc.t.game->totalMoves = 17;
  // 75 minutes and 3 seconds are 4503 s. The text must be 75:03: minutes run past 59 without
  // turning into hours, and seconds keep two digits.
  sc.t.game->timeToSolve = 75 * 60 + 3;
  sc.scene().WinVisibility(true);
  EXPECT_EQ(sc.win->scoreText->text, "1234");
  EXPECT_EQ(sc.win->movesText->text, "17");
  EXPECT_EQ(sc.win->timeText->text, "75:03");
}

TEST(WinPanel, ButtonDealsTheNextGameKeepingTheRun) {
  ScreenScene sc;
  sc.StartGame();
  // A start from the home screen would reset these to level 1 and score 0, so the values 5 and
  // 4000 show that the win button leaves them alone.
  sc.t.P().Set(Key::CurrLevel, 5);
  sc.t.P().Set(Key::CurrScore, 4000);
  sc.t.game->ShowMenu(6);
  sc.t.Run(0.25);
  const int played = sc.t.P().Get(Key::TotalPlayed);
  sc.win->BtnListener();
  // The button waits 0.2 s: the panel is still open after 0.15 s and gone after 0.25 s.
  sc.t.Run(0.15);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().WinPanel));
  sc.t.Run(0.1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().WinPanel));
  EXPECT_EQ(sc.t.P().Get(Key::TotalPlayed), played + 1);
  EXPECT_EQ(sc.t.P().Get(Key::CurrLevel), 5);
  EXPECT_EQ(sc.t.P().Get(Key::CurrScore), 4000);
}

}  // namespace
}  // namespace velmora::testing
