/*
 * Builds the real scene on a headless engine and checks that its parts are present, linked to one
 * another and reachable through its buttons. The fixture assembles and boots the scene; a second
 * fixture carries it past the splash and into a game, so panel tests start from the table. Time
 * moves only when a test runs the headless host, so each wait must outlast the transition it
 * covers. The last tests build their own engine, because they depend on sounds or pictures that
 * have not been made yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/RowAnimationScript.h"
#include "layout/TopPlaceAlignmentScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/CardArt.h"
#include "scene/SceneBuilder.h"
#include "scene/UiArt.h"
#include "screens/AndroidBackExit.h"
#include "screens/AndroidBackGame.h"
#include "screens/AndroidBackHome.h"
#include "screens/ConfirmScript.h"
#include "screens/GameButtonsScript.h"
#include "screens/HelpScript.h"
#include "screens/HomeScript.h"
#include "screens/HowToScript.h"
#include "screens/RateScript.h"
#include "screens/SceneScript.h"
#include "screens/SettingScript.h"
#include "screens/StatPanel.h"
#include "screens/WinScript.h"
#include "services/AdPanelScript.h"
#include "services/LeaderboardPanelScript.h"
#include "table/SoundManagerScript.h"
#include "tests/support/SharedAssets.h"

namespace velmora {
namespace {

const SceneAssets& Assets() { return testing::SharedAssets(); }

// The member order matters: the engine is constructed from the device, prefs and audio above it,
// and the scene from the engine. Booting waits for SetUp, when the whole scene exists. Each test
// gets its own fixture, so prefs and panel states do not carry over.
struct SceneBuilderTest : ::testing::Test {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 5};
  Scene scene = BuildScene(engine, Assets());
  void SetUp() override { engine.Boot(); }
};

TEST_F(SceneBuilderTest, EveryPictureTheSceneAsksForExists) {
  HeadlessHost(engine).RunSeconds(0.5);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Assets().art.Missing().empty()) << "first missing: " << Assets().art.Missing().front();
}

TEST_F(SceneBuilderTest, EveryNamedControlIsAButton) {
  const char* names[] = {
      "HomeBtn", "NewGameBtn", "UndoBtn", "SettingsBtn", "StatsBtn", "HelpBtn", "HowToBtn", "SoundBtn", "NotifBtn",
      "LeaderboardBtn", "RestartRunBtn", "DrawBtn", "ShuffleBtn", "GiftBtn", "PlayBtn", "HomeHelpBtn", "StoreBtn",
      "TermsBtn", "PrivacyBtn", "ConfirmBtn", "CancelBtn", "WinBtn", "HelpCloseBtn", "PrevBtn", "NextBtn", "DoneBtn",
      "AutoMoveToggle", "NotifToggle", "FaceBtn0", "FaceBtn1", "BackgroundBtn0", "BackgroundBtn1", "BackgroundBtn2",
      "BackgroundBtn3", "SettingsCloseBtn", "SettingsStatsBtn", "SettingsHowToBtn", "StatsCloseBtn", "StatsScoreBtn",
      "StatsResetBtn", "Star1", "Star2", "Star3", "Star4", "Star5", "RateBtn", "NotNowBtn", "ContactBtn",
      "FeedbackCloseBtn", "StatsResetConfirmBtn", "StatsResetCancelBtn",
      "ExitStayBtn", "ExitQuitBtn"};
  for (const char* name : names) {
    // Find also reaches nodes inside hidden panels, so no panel has to be opened first. A missing
    // name ends the test here, before the null pointer could be used.
    Node* n = engine.Root().Find(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NE(n->GetComponent<Button>(), nullptr) << name;
  }
}

TEST_F(SceneBuilderTest, TheSplashShowsFirstAndEveryOtherPanelWaits) {
  const char* hidden[] = {"HomePanel",  "GamePanel", "HelpPanel",  "SettingsPanel", "ConfirmPanel", "StatPanel",
                          "WinPanel",   "RatePanel", "ExitPanel",  "HowToPanel"};
  EXPECT_TRUE(engine.Root().Find("SplashPanel")->ActiveInHierarchy());
  for (const char* name : hidden) EXPECT_FALSE(engine.Root().Find(name)->ActiveInHierarchy()) << name;
  // The 3.6 seconds outlast the splash. The host is a temporary, but the progress it makes stays
  // in the engine.
  HeadlessHost(engine).RunSeconds(3.6);
  EXPECT_FALSE(engine.Root().Find("SplashPanel")->ActiveInHierarchy());
  EXPECT_TRUE(engine.Root().Find("HomePanel")->ActiveInHierarchy());
}

TEST_F(SceneBuilderTest, TheSwitchboardHoldsEveryPanel) {
  const SceneScript& s = *scene.scenes;
  const Node* panels[] = {s.HomePanel, s.GamePanel,  s.HelpPanel,  s.SettingsPanel, s.ConfirmPanel, s.StatPanel,
                          s.WinPanel,  s.RatePanel,  s.ExitPanel,  s.HowToPanel,    s.HiderPanel};
  for (const Node* p : panels) EXPECT_NE(p, nullptr);
  EXPECT_EQ(s.HiderPanel->Name(), "HiderPanel");
}

// These components stay quiet when unwired (no row bonus, no cards brought along), so a
// missing link shows nowhere else.
TEST_F(SceneBuilderTest, TheRowBonusAndThePyramidLayoutAreWiredToTheirTable) {
  ASSERT_NE(scene.rows, nullptr);
  EXPECT_EQ(scene.rows->master, scene.master);
  // The row component must sit on the same node as the game script; GetComponent looks it up
  // there.
  EXPECT_EQ(scene.rows->GetNode().GetComponent<GameScript>(), scene.game);
  ASSERT_NE(scene.master->_topPlaceHandle, nullptr);
  EXPECT_EQ(scene.master->_topPlaceHandle->game, scene.game);
}

// An unwired panel component only loses its click or its way back to the
// table, which few tests listen for.
TEST_F(SceneBuilderTest, EveryPanelComponentIsHandedTheSceneItReaches) {
  ASSERT_NE(scene.sound, nullptr);
  ASSERT_NE(scene.scenes, nullptr);
  ASSERT_NE(scene.backGame, nullptr);
  const SceneScript& s = *scene.scenes;
  const std::pair<const char*, const PanelAccess*> handed[] = {
      {"ConfirmScript", &s.ConfirmPanel->GetComponent<ConfirmScript>()->access},
      {"HelpScript", &s.HelpPanel->GetComponent<HelpScript>()->access},
      {"HowToScript", &s.HowToPanel->GetComponent<HowToScript>()->access},
      {"RateScript", &s.RatePanel->GetComponent<RateScript>()->access},
      {"WinScript", &s.WinPanel->GetComponent<WinScript>()->access},
      {"SettingScript", &s.SettingsPanel->GetComponent<SettingScript>()->access},
      {"StatPanel", &s.StatPanel->GetComponent<StatPanel>()->access},
      {"HomeScript", &s.HomePanel->GetComponent<HomeScript>()->access},
      {"GameButtonsScript", &s.GamePanel->GetComponent<GameButtonsScript>()->access},
      {"AdPanelScript", &s.AdPanel->GetComponent<AdPanelScript>()->access},
      {"LeaderboardPanelScript", &s.LeaderboardPanel->GetComponent<LeaderboardPanelScript>()->access},
  };
  // Comparing with the scene's own pointers is stricter than a null check: a panel linked to some
  // other instance fails too. The trace names the component, since the three checks read alike for
  // each entry.
  for (const auto& [name, access] : handed) {
    SCOPED_TRACE(name);
    EXPECT_EQ(access->sound, scene.sound);
    EXPECT_EQ(access->scenes, scene.scenes);
    EXPECT_EQ(access->gameBack, scene.backGame);
  }
  // The back-key handlers need the switchboard alone.
  EXPECT_EQ(scene.backGame->scenes, scene.scenes);
  EXPECT_EQ(scene.backHome->scenes, scene.scenes);
  EXPECT_EQ(s.ExitPanel->GetComponent<AndroidBackExit>()->scenes, scene.scenes);
}

// Help is opened straight through the switchboard with no game started, so closing it must lead
// back to the home screen and not rely on a table. The tap goes through the host's input, unlike a
// direct handler call, so the backdrop itself has to receive it.
TEST_F(SceneBuilderTest, TheHelpBackdropClosesHelpOverTheHomeScreenBeforeAnyGame) {
  HeadlessHost host(engine);
  host.RunSeconds(3.6);
  scene.scenes->HelpVisibility(true);
  host.Tap({20, 20});  // the backdrop, outside the help card
  EXPECT_FALSE(scene.scenes->HelpPanel->ActiveSelf());
  EXPECT_TRUE(scene.scenes->HomePanel->ActiveSelf());
}

// The base SetUp must run first because it boots the engine. The first wait passes the splash,
// without which PlayBtn would not be visible and Click would fail; the second gives the table time
// to settle. The host can be declared last, since the base class and its engine are already
// constructed by then.
struct PanelButtonsTest : SceneBuilderTest {
  void SetUp() override {
    SceneBuilderTest::SetUp();
    host.RunSeconds(3.6);
    Click("PlayBtn");
    host.RunSeconds(3);
  }
  Node* Find(const char* name) { return engine.Root().Find(name); }
  bool Shown(const char* name) { return Find(name)->ActiveInHierarchy(); }
  // Presses a button the player can see.
  void Click(const char* name) {
    Node* n = Find(name);
    // A failed assertion returns from Click alone; the calling test carries on with its next line.
    ASSERT_TRUE(n && n->ActiveInHierarchy()) << name;
    // Calling the handler directly skips hit testing, so this proves that the button is visible
    // and wired, not that nothing lies over it.
    n->GetComponent<Button>()->onClick();
    host.RunSeconds(0.05);
  }
  HeadlessHost host{engine};
};

TEST_F(PanelButtonsTest, StatisticsResetAsksFirstAndOnlyItsAnswerResets) {
  // A non-zero figure makes a reset observable, and the fallback of -1 used in the reads below
  // keeps a missing key apart from a stored 0.
  prefs.SetInt("TotalWins", 5);
  Click("StatsBtn");
  host.RunSeconds(0.3);
  ASSERT_TRUE(Shown("StatPanel"));
  Click("StatsResetBtn");
  EXPECT_TRUE(Shown("StatsResetQuestion"));
  EXPECT_EQ(prefs.GetInt("TotalWins", -1), 5) << "asked, not reset";
  Click("StatsResetCancelBtn");
  EXPECT_FALSE(Shown("StatsResetQuestion"));
  // The back key's close answers the question first, and keeps the figures.
  Click("StatsResetBtn");
  // One close may take away the question only. The statistics panel has to stay open beneath it.
  scene.backGame->BtnListener(7);
  EXPECT_FALSE(Shown("StatsResetQuestion"));
  EXPECT_TRUE(Shown("StatPanel"));
  EXPECT_EQ(prefs.GetInt("TotalWins", -1), 5);

  Click("StatsResetBtn");
  Click("StatsResetConfirmBtn");
  EXPECT_FALSE(Shown("StatsResetQuestion"));
  EXPECT_EQ(prefs.GetInt("TotalWins", -1), 0);
  // The label must change while the panel is still open; storing the zero alone is not enough.
  EXPECT_EQ(Find("StatValue0")->GetComponent<Text>()->text, "0");
  EXPECT_TRUE(Shown("StatPanel"));
}

TEST_F(PanelButtonsTest, TheResetQuestionLooksLikeTheNewGameQuestion) {
  EXPECT_EQ(Find("StatsResetCard")->Size(), Find("ConfirmPanelContent")->Size());
  // Spelling out std::pair in the first entry lets the loop deduce its element type, so the second
  // can be a bare brace list. Positions are local to each parent, which is why the card sizes are
  // compared first.
  for (auto [mine, theirs] : {std::pair{"StatsResetConfirmBtn", "ConfirmBtn"}, {"StatsResetCancelBtn", "CancelBtn"}}) {
    EXPECT_EQ(Find(mine)->sizeDelta, Find(theirs)->sizeDelta) << mine;
    EXPECT_EQ(Find(mine)->LocalPosition(), Find(theirs)->LocalPosition()) << mine;
  }
}

TEST_F(PanelButtonsTest, TheFeedbackPageClosesWithItsOwnButtonAndTheWinPanelFollows) {
  // Opens the rating panel without a win having to be played out.
  scene.game->ShowMenu(5);
  host.RunSeconds(0.3);
  ASSERT_TRUE(Shown("RatePanel"));
  EXPECT_FALSE(Shown("FeedbackCloseBtn")) << "the rating page has its own way out";
  // Two stars followed by the rate button lead to the feedback page, which the following checks
  // need.
  Click("Star2");
  Click("RateBtn");
  ASSERT_TRUE(Shown("FeedbackPage"));
  // Inside the card, by its top right corner.
  const Vec2 card = Find("RatePanelContent")->Size();
  // The position is measured from the card's centre, so a point in the upper right quarter has
  // both coordinates between 0 and half the card's size. On a card 600 wide, x would have to lie
  // between 0 and 300.
  const Vec3 at = Find("FeedbackCloseBtn")->LocalPosition();
  EXPECT_GT(at.x, 0);
  EXPECT_LT(at.x, card.x / 2);
  EXPECT_GT(at.y, 0);
  EXPECT_LT(at.y, card.y / 2);
  Click("FeedbackCloseBtn");
  EXPECT_FALSE(Shown("RatePanel"));
  // The win panel follows after a delay, so it is looked for only once this time has run.
  host.RunSeconds(1.3);
  EXPECT_TRUE(Shown("WinPanel"));
}

TEST_F(SceneBuilderTest, SwitchMarksAndCountLabelsAreTheFirstChildren) {
  // The game finds each switch's on-marker as its first child, and each count
  // label as the first child of the button's first child.
  EXPECT_EQ(scene.game->soundOffBtn->Child(0)->Name(), "SoundOnMark");
  EXPECT_EQ(scene.game->NotifOffBtn->Child(0)->Name(), "NotifOnMark");
  EXPECT_NE(scene.game->ShuffleBtn->Child(0)->Child(0)->GetComponent<Text>(), nullptr);
  EXPECT_NE(scene.game->GiftBtn->Child(0)->Child(0)->GetComponent<Text>(), nullptr);
}

// A host may build the scene before its sounds exist and give them later:
// silent until then, the clips played after.
TEST(SilentScene, PlaysNothingUntilItsClipsAreAttached) {
  BasicDevice device;
  MemoryPrefStore prefs;
  HeadlessAudio audio([] { return 0.0; });
  Engine engine{device, prefs, audio, 5};
  const SceneAssets silent = SceneAssets::MakeSilent();
  EXPECT_EQ(silent.clips.click, nullptr);
  const Scene scene = BuildScene(engine, silent);
  engine.Boot();
  scene.sound->PlayClickSound();
  scene.sound->PlayDistribute();
  EXPECT_TRUE(audio.TakeStarted().empty());
  AttachClips(scene, Assets().clips);
  scene.sound->PlayClickSound();
  scene.sound->PlayDistribute();
  // Exactly two names, in call order: the two requests made while silent must not be stored up and
  // played once the clips arrive.
  EXPECT_EQ(audio.TakeStarted(), (std::vector<std::string>{"click", "distribute"}));
}

// The card faces and table backgrounds are made as they are first shown: no
// face for the splash and home, the chosen set for the table, one face of
// each set in the settings, the rest of a set when it is picked there; the
// first background (every panel's picture until the chosen one is put in)
// and the chosen one, then each one picked.
TEST(LazyArt, EachFaceSetAndBackgroundIsMadeWhenFirstShown) {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 5};
  // The test needs assets of its own. The shared ones may already hold pictures made for other
  // tests, which would upset the counts.
  const SceneAssets assets = SceneAssets::MakeSilent();
  const CardFaces& faces = *assets.art.Cards().faces;
  // Returns one count per face set, so a single comparison also catches a set that was made
  // without need.
  auto made = [&faces] {
    std::vector<int> counts;
    for (int set = 0; set < kFaceSetCount; ++set) counts.push_back(faces.MadeCount(set));
    return counts;
  };
  auto click = [&engine](const char* name) {
    Node* n = engine.Root().Find(name);
    ASSERT_TRUE(n && n->ActiveInHierarchy()) << name;
    n->GetComponent<Button>()->onClick();
    HeadlessHost(engine).RunSeconds(1);
  };
  const LazyPictures& backgrounds = assets.art.Backgrounds();
  // MadeCount takes a first index and a length, so a length of 1 asks about a single background:
  // for i = 2 it looks at number 2 alone.
  auto backgroundMade = [&backgrounds](int i) { return backgrounds.MadeCount(i, 1) == 1; };
  // Both choices differ from 0 and are stored before the scene is built, so pictures made for the
  // choice can be told from those made by default.
  prefs.SetInt("CardFace", 1);
  prefs.SetInt("BackgroundInFocus", 2);
  BuildScene(engine, assets);
  engine.Boot();
  HeadlessHost(engine).RunSeconds(3.6);
  ASSERT_TRUE(engine.Root().Find("HomePanel")->ActiveInHierarchy());
  EXPECT_EQ(made(), (std::vector<int>{0, 0, 0, 0, 0})) << "the splash and home need no face";
  // Two in all, and the next check names them as 0 and 2, so 1 and 3 are still unmade.
  EXPECT_EQ(backgrounds.MadeCount(0, kBackgroundCount), 2);
  EXPECT_TRUE(backgroundMade(0) && backgroundMade(2));

  click("PlayBtn");
  HeadlessHost(engine).RunSeconds(2);
  EXPECT_EQ(made(), (std::vector<int>{0, 52, 0, 0, 0})) << "the table: the chosen set";

  click("SettingsBtn");
  // Set 0 gains the one face its button shows. Set 1 stays at 52 because its button reuses a face
  // the table already made.
  EXPECT_EQ(made(), (std::vector<int>{1, 52, 0, 0, 0})) << "the settings: each choice's king of hearts";
  for (const char* name : {"FaceBtn0", "FaceBtn1"}) {
    const PictureRef& shown = engine.Root().Find(name)->GetComponent<Image>()->picture;
    ASSERT_NE(shown, nullptr) << name;
    // The conversion to std::string makes this compare characters; two plain literals would
    // compare addresses.
    EXPECT_EQ(shown->name, std::string(name) == "FaceBtn0" ? "face0/51" : "face1/51");
  }

  click("FaceBtn0");
  // Picking set 0 makes the 51 faces it still lacked, and set 1 keeps its 52 rather than being
  // dropped.
  EXPECT_EQ(made(), (std::vector<int>{52, 52, 0, 0, 0})) << "the set picked";
  EXPECT_EQ(backgrounds.MadeCount(0, kBackgroundCount), 2);
  click("BackgroundBtn3");
  // The count goes from 2 to 3: backgrounds 0, 2 and now 3. Number 1 was never shown, so it must
  // still be unmade.
  EXPECT_EQ(backgrounds.MadeCount(0, kBackgroundCount), 3);
  EXPECT_TRUE(backgroundMade(3));
}

}  // namespace
}  // namespace velmora
