// The settings panel's toggles, face sets, backgrounds and ways out, and the
// game's own sound toggle.

#include <gtest/gtest.h>

#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

// Two toggle markers and the two face set markers as one value, so that a comparison also catches
// a marker that moved when it should not. The toggles with codes 2 and 3 are not read here.
struct Markers {
  bool autoMove, reminder, face0, face1;
  friend bool operator==(const Markers&, const Markers&) = default;
};

Markers ReadMarkers(const SettingScript& s) {
  return {ScreenScene::Shown(s.toggleOnImages[0]), ScreenScene::Shown(s.toggleOnImages[1]),
          ScreenScene::Shown(s.cardOnImages[0]), ScreenScene::Shown(s.cardOnImages[1])};
}

ScreenScene& OpenSettings(ScreenScene& sc) {
  sc.StartGame();
  sc.t.game->ShowMenu(2);
  // Long enough for the clock's pending tick to land: from here it stands still.
  sc.t.Run(1.1);
  // Drops the clicks so far, so that the tests count from an open and quiet panel.
  sc.Clicks();
  return sc;
}

TEST(Settings, FreshInstallationMarksAutoMoveOffReminderOnFaceSetZero) {
  ScreenScene sc;
  OpenSettings(sc);
  EXPECT_EQ(ReadMarkers(*sc.settings), (Markers{false, true, true, false}));
}

TEST(Settings, TogglesClickFlipTheStoredValueAndTheirMarkers) {
  struct Case {
    int code;
    Key key;
    int before, after;
  };
  // A stored 1 turns to 0 and any other value turns to 1, so the odd values 7 and -3 both end as
  // 1.
  const Case cases[] = {
      {0, Key::AutoMove, 0, 1}, {0, Key::AutoMove, 1, 0}, {0, Key::AutoMove, 7, 1},
      {1, Key::Notif, 1, 0},    {1, Key::Notif, 0, 1},    {1, Key::Notif, -3, 1},
      {2, Key::LeftHand, 0, 1}, {2, Key::LeftHand, 1, 0}, {3, Key::WinnableOnly, 0, 1},
      {3, Key::WinnableOnly, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " from " + std::to_string(c.before));
    ScreenScene sc;
    OpenSettings(sc);
    // Written while the panel is already open, so the toggle has to go by the stored value:
    // auto-move begins at 0, is set to 1 here and must then turn to 0, not to 1.
    sc.t.P().Set(c.key, c.before);
    sc.settings->ToggleListener(c.code);
    EXPECT_EQ(sc.Clicks(), 1);
    EXPECT_EQ(sc.t.P().Get(c.key), c.after);
    // The toggle's code is also the index of its marker.
    EXPECT_EQ(ScreenScene::Shown(sc.settings->toggleOnImages[size_t(c.code)]), c.after == 1);
    // The game's notification button agrees with the reminder.
    EXPECT_EQ(ScreenScene::Shown(sc.notifMarker), sc.t.P().Get(Key::Notif) == 1);
  }
}

TEST(Settings, ToggleCodeOutsideTheTableOnlyClicks) {
  ScreenScene sc;
  OpenSettings(sc);
  sc.t.prefs.writes.clear();
  // The toggles have codes 0 to 3, so 4 is the first one outside. It clicks like the others but
  // must store nothing.
  sc.settings->ToggleListener(4);
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_TRUE(sc.t.prefs.writes.empty());
}

TEST(Settings, FaceSetReskinsEveryCardAtOnce) {
  ScreenScene sc;
  OpenSettings(sc);
  sc.settings->CardFaceBtnListener(1);
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_EQ(sc.t.P().Get(Key::CardFace), 1);
  // Without this the loop would pass on an empty list and prove nothing.
  ASSERT_EQ(sc.t.deck->cardsList.size(), 52u);
  for (Card* card : sc.t.deck->cardsList) {
    ASSERT_TRUE(card->front);
    // rfind from position 0 can match only at the very start, so this is a test for the prefix
    // "face1/".
    EXPECT_EQ(card->front->name.rfind("face1/", 0), 0u) << card->front->name;
  }
  // Only the two face set markers change places; auto-move and reminder stay as on a fresh
  // installation.
  EXPECT_EQ(ReadMarkers(*sc.settings), (Markers{false, true, false, true}));
}

TEST(Settings, BackgroundShowsAtOnceAndMovesNoMarker) {
  ScreenScene sc;
  OpenSettings(sc);
  const Markers before = ReadMarkers(*sc.settings);
  sc.settings->BackgroundListener(2);
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_EQ(sc.t.P().Get(Key::BackgroundInFocus), 2);
  // No time has run since the press, so the picture must change with the call itself.
  EXPECT_EQ(sc.background->GetNode().GetComponent<Image>()->picture, sc.background->themes(2));
  EXPECT_EQ(ReadMarkers(*sc.settings), before);
}

TEST(Settings, CloseResumesTheClock) {
  ScreenScene sc;
  OpenSettings(sc);
  const int before = sc.t.game->timeToSolve;
  sc.settings->CloseListener();
  // The close button waits 0.1 s before it acts, and this run goes just past that.
  sc.t.Run(0.15);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().SettingsPanel));
  sc.t.Run(2.0);
  // The clock starts again when the panel closes, 0.1 s after the press. Of the 2.15 s run in all,
  // 2.05 s are left, enough for two ticks.
  EXPECT_EQ(sc.t.game->timeToSolve, before + 2);
}

TEST(Settings, StatisticsOpenOverSettingsAndCloseBackToThem) {
  ScreenScene sc;
  OpenSettings(sc);
  const int before = sc.t.game->timeToSolve;
  sc.settings->StatBtnFn();
  sc.t.Run(0.15);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().StatPanel));
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().SettingsPanel));
  sc.stats->CloseBtnListener();
  sc.t.Run(0.25);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().StatPanel));
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().SettingsPanel));
  // A running clock would tick at least once in 1.5 s, so an unchanged time proves that the game
  // is still paused under the settings.
  sc.t.Run(1.5);
  EXPECT_EQ(sc.t.game->timeToSolve, before);
}

TEST(Settings, HowToReplacesSettingsAndItsDoneResumes) {
  ScreenScene sc;
  OpenSettings(sc);
  sc.settings->HowToBtnFn();
  sc.t.Run(0.15);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().SettingsPanel));
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().HowToPanel));
  // The settings are gone, but the how-to has taken their place, so the game must not resume yet.
  EXPECT_TRUE(sc.t.game->isGameCompleted);
  // Done acts without a wait, so the checks follow with no time run.
  sc.howTo->DoneFn();
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().SettingsPanel));
  EXPECT_FALSE(sc.t.game->isGameCompleted);
}

TEST(SoundToggle, ClicksBeforeTheChange) {
  ScreenScene sc;
  sc.StartGame();
  sc.t.game->SoundBtnFn();  // on -> off: the click is still heard
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_EQ(sc.t.P().Get(Key::Sounds), 0);
  EXPECT_FALSE(ScreenScene::Shown(sc.soundMarker));
  sc.t.game->SoundBtnFn();  // off -> on: silent
  EXPECT_EQ(sc.Clicks(), 0);
  EXPECT_EQ(sc.t.P().Get(Key::Sounds), 1);
  EXPECT_TRUE(ScreenScene::Shown(sc.soundMarker));
}

TEST(SoundToggle, PanelButtonsAreSilentWhileSoundsAreOff) {
  ScreenScene sc;
  OpenSettings(sc);
  // Set directly in the store, because the game's sound button would itself click when turning
  // sounds off.
  sc.t.P().Set(Key::Sounds, 0);
  sc.settings->ToggleListener(0);
  sc.settings->CardFaceBtnListener(0);
  sc.settings->CloseListener();
  // The same three calls each click while sounds are on.
  EXPECT_EQ(sc.Clicks(), 0);
}

}  // namespace
}  // namespace velmora::testing
