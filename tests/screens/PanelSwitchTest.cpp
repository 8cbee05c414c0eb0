// The switchboard's panel codes, the game panel's close codes and the game
// screen's menu buttons.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

using PanelField = Node* SceneScript::*;

// Pointers to members, not nodes, because most tests build a new scene for each case: s.*f finds
// the panel in whichever scene is at hand. ExitPanel is not listed, so ShownOverlays does not
// count it.
constexpr PanelField kOverlayPanels[] = {&SceneScript::HowToPanel, &SceneScript::ConfirmPanel,
                                         &SceneScript::SettingsPanel, &SceneScript::StatPanel,
                                         &SceneScript::HelpPanel,  &SceneScript::RatePanel,
                                         &SceneScript::WinPanel};

// The panel of each panel code, in code order.
constexpr PanelField kPanelOfCode[] = {&SceneScript::HowToPanel, &SceneScript::ConfirmPanel,
                                       &SceneScript::SettingsPanel, &SceneScript::StatPanel,
                                       &SceneScript::HelpPanel,  &SceneScript::RatePanel,
                                       &SceneScript::WinPanel};

// The close code of the panel of each panel code, in code order.
constexpr int kCloseCodeOfPanel[] = {4, 1, 2, 7, 0};

// Counts panels by their visibility in the hierarchy, so an active panel under an inactive parent
// adds nothing. Tests pair this count with a check of one panel to prove that no other is open.
int ShownOverlays(SceneScript& s) {
  int n = 0;
  for (PanelField f : kOverlayPanels) n += ScreenScene::Shown(s.*f) ? 1 : 0;
  return n;
}

TEST(PanelCodes, EachCodeShowsItsPanelAndNothingElse) {
  // Each code gets a new scene, so a panel left open by one code cannot be counted with the next.
  for (int code = 0; code < 7; ++code) {
    SCOPED_TRACE(code);
    ScreenScene sc;
    sc.StartGame();
    sc.scene().ShowPanelCode(code);
    EXPECT_TRUE(ScreenScene::Shown(sc.scene().*kPanelOfCode[code]));
    EXPECT_EQ(ShownOverlays(sc.scene()), 1);
  }
}

TEST(PanelCodes, CodesOutsideTheTableShowNothing) {
  ScreenScene sc;
  sc.StartGame();
  // The panel codes run from 0 to 6, so -1 and 7 are the nearest values outside. All three calls
  // go to one scene, and a panel opened by any of them would show in the count.
  for (int code : {-1, 7, 11}) sc.scene().ShowPanelCode(code);
  EXPECT_EQ(ShownOverlays(sc.scene()), 0);
}

// What a close code leads to. Nothing: no panel closes and the game stays stopped. Resume: play
// goes on at once. NewGame: TotalPlayed rises by one. WinFollows: the game stays stopped and the
// win panel shows within 0.25 s.
enum class After { Nothing, Resume, NewGame, WinFollows };

struct CloseCase {
  int code;
  PanelField panel;  // null: the code closes nothing
  After after;
};

// Close codes are numbered apart from panel codes: the how-to panel opens with code 0 but closes
// with 4. Code 3 lies inside the range and closes nothing, while 8 and -1 lie just outside it.
constexpr CloseCase kCloseCases[] = {
    {0, &SceneScript::HelpPanel, After::Resume},     {1, &SceneScript::ConfirmPanel, After::Resume},
    {2, &SceneScript::SettingsPanel, After::Resume},  {3, nullptr, After::Nothing},
    {4, &SceneScript::HowToPanel, After::Resume},     {5, &SceneScript::WinPanel, After::NewGame},
    {6, &SceneScript::RatePanel, After::WinFollows},  {7, &SceneScript::StatPanel, After::Resume},
    {8, nullptr, After::Nothing},                     {-1, nullptr, After::Nothing},
};

TEST(CloseCodes, EachCodeClosesItsPanelWithItsFollowUp) {
  for (const CloseCase& c : kCloseCases) {
    SCOPED_TRACE(c.code);
    ScreenScene sc;
    sc.StartGame();
    GameScript& game = *sc.t.game;
    AndroidBackGame& back = *sc.t.back;
    // The table paused under the panel, as the menu leaves it.
    game.ShowMenu(99);
    // 99 is no panel code, so ShowMenu leaves only the pause. The wait outlasts the menu's opening
    // delay before a panel is shown by hand.
    sc.t.Run(0.3);
    if (c.panel) {
      (sc.scene().*c.panel)->SetActive(true);
    } else {
      // With no panel of its own to close, the code is tried with all seven showing: closing any
      // of them would bring the count below 7.
      for (PanelField f : kOverlayPanels) (sc.scene().*f)->SetActive(true);
    }
    // Read after the scene's own deal, so that only a deal caused by the close code counts.
    const int playedBefore = sc.t.P().Get(Key::TotalPlayed);

    back.BtnListener(c.code);

    if (c.panel) {
      EXPECT_FALSE(ScreenScene::Shown(sc.scene().*c.panel));
      EXPECT_EQ(ShownOverlays(sc.scene()), 0);
    } else {
      EXPECT_EQ(ShownOverlays(sc.scene()), 7);
    }
    EXPECT_EQ(sc.t.P().Get(Key::TotalPlayed), playedBefore + (c.after == After::NewGame ? 1 : 0));
    // True for every follow-up except Nothing: a code that closes a panel also starts exactly one
    // PopupOff sequence, and that sequence clears isPopupActive later, not at once.
    const bool clearsFlag = c.after == After::Resume || c.after == After::NewGame || c.after == After::WinFollows;
    EXPECT_EQ(back.RunningSequences("PopupOff"), clearsFlag ? 1 : 0);
    if (c.after == After::Resume) {
      EXPECT_FALSE(game.isGameCompleted);
      EXPECT_TRUE(game.canPressBtns);
    } else if (c.after != After::NewGame) {
      // Nothing and WinFollows come here: the game must stay stopped. NewGame is checked in
      // neither branch; its sign is the higher TotalPlayed above.
      EXPECT_TRUE(game.isGameCompleted);
    }
    sc.t.Run(0.25);
    // The win panel shows in two situations: it follows the rating panel (code 6), or the code
    // closed nothing and it is still among the seven shown by hand (codes 3, 8 and -1). After code
    // 5 it must stay hidden.
    EXPECT_EQ(ScreenScene::Shown(sc.scene().WinPanel), c.after == After::WinFollows || !c.panel);
    sc.t.Run(1.0);
    // By now the PopupOff sequence has had 1.25 s to finish. WinFollows is left out, since there
    // the win panel has opened in the meantime.
    if (clearsFlag && c.after != After::WinFollows) {
      EXPECT_FALSE(back.isPopupActive);
    }
  }
}

TEST(CloseCodes, DarkBackdropActsAsTheCloseButton) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().SettingsVisibility(true);
  // The panel was shown directly and not through ShowMenu, so the game is stopped by hand: the
  // last check then passes only if the listener resumes it.
  sc.t.game->isGameCompleted = true;
  // Takes the same code as BtnListener: 2 closes the settings.
  sc.t.back->AllPageDarkBackListener(2);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().SettingsPanel));
  EXPECT_FALSE(sc.t.game->isGameCompleted);
}

// Help and statistics closed by their own buttons: over the bare table the
// clock runs again and the back key asks again; over another panel the game
// stays paused under it.
TEST(CloseButtons, HelpAndStatisticsResumeTheGameOnlyOverTheBareTable) {
  struct Case {
    const char* name;
    int menuCode;                          // the menu button pressed on the table
    std::function<void(ScreenScene&)> open;  // then opens more over it
    std::function<void(ScreenScene&)> close;
    PanelField stillShown;                 // null: the table is left bare
  };
  auto closeStats = [](ScreenScene& sc) { sc.stats->CloseBtnListener(); };
  auto closeHelp = [](ScreenScene& sc) { sc.help->BtnFn(); };
  auto nothing = [](ScreenScene&) {};
  const Case cases[] = {
      {"statistics over the table", 3, nothing, closeStats, nullptr},
      {"help over the table", 4, nothing, closeHelp, nullptr},
      {"statistics over the settings", 2, [](ScreenScene& sc) { sc.settings->StatBtnFn(); }, closeStats,
       &SceneScript::SettingsPanel},
      {"help over the statistics", 3, [](ScreenScene& sc) { sc.stats->ScoreFn(); }, closeHelp,
       &SceneScript::StatPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenScene sc;
    sc.StartGame();
    GameScript& game = *sc.t.game;
    sc.buttons->ButtonsListener(c.menuCode);
    // Each 0.3 s run outlasts the delay of the step before it: the menu's opening, or the wait of
    // a panel button, which is 0.2 s for help and statistics and 0.1 s for the settings.
    sc.t.Run(0.3);
    c.open(sc);
    sc.t.Run(0.3);
    c.close(sc);
    sc.t.Run(0.3);
    const int time = game.timeToSolve;
    sc.t.Run(2.5);
    if (c.stillShown) {
      EXPECT_TRUE(ScreenScene::Shown(sc.scene().*c.stillShown));
      EXPECT_EQ(ShownOverlays(sc.scene()), 1);
      // Closing the upper panel must not resume the game while another still covers the table.
      EXPECT_TRUE(game.isGameCompleted);
      EXPECT_EQ(game.timeToSolve, time) << "paused under the panel";
      continue;
    }
    EXPECT_EQ(ShownOverlays(sc.scene()), 0);
    EXPECT_FALSE(game.isGameCompleted);
    // A one-second clock ticks two or three times in 2.5 s, depending on where in its second the
    // run begins, hence at least two and not exactly two.
    EXPECT_GE(game.timeToSolve, time + 2) << "the clock runs again";
    EXPECT_FALSE(sc.t.back->isPopupActive);
    // One held frame counts as a press. The confirmation panel it opens shows that the back key
    // really works again, beyond the flag checked above.
    sc.HoldBack(1);
    sc.t.Run(0.3);
    EXPECT_TRUE(ScreenScene::Shown(sc.scene().ConfirmPanel)) << "the back key asks again";
  }
}

TEST(MenuButtons, PanelButtonsClickPauseAndOpenTheirPanel) {
  for (int code = 0; code < 5; ++code) {
    SCOPED_TRACE(code);
    ScreenScene sc;
    sc.StartGame();
    sc.buttons->ButtonsListener(code);
    EXPECT_EQ(sc.Clicks(), 1);
    EXPECT_TRUE(sc.t.game->isGameCompleted);
    EXPECT_TRUE(sc.t.back->isPopupActive);
    // The click, the pause and the popup flag come with the press itself, but the panel waits:
    // none is open yet, and one is after 0.25 s.
    EXPECT_EQ(ShownOverlays(sc.scene()), 0);
    sc.t.Run(0.25);
    EXPECT_TRUE(ScreenScene::Shown(sc.scene().*kPanelOfCode[code]));
    EXPECT_EQ(ShownOverlays(sc.scene()), 1);
  }
}

// Menu buttons pressed in quick succession, before the first panel shows:
// one panel opens, the first pressed; once it closes the menu works again.
TEST(MenuButtons, QuickPressesOpenOnePanel) {
  // The lists try two different buttons, the same button twice and all five panel buttons in turn.
  for (const auto& presses : {std::vector<int>{3, 2}, std::vector<int>{4, 4}, std::vector<int>{2, 0, 1, 3, 4}}) {
    SCOPED_TRACE(::testing::Message() << presses.size() << " presses, first " << presses[0]);
    ScreenScene sc;
    sc.StartGame();
    for (int code : presses) {
      sc.buttons->ButtonsListener(code);
      sc.t.Frames(2);
    }
    sc.t.Run(0.4);
    EXPECT_EQ(ShownOverlays(sc.scene()), 1);
    EXPECT_TRUE(ScreenScene::Shown(sc.scene().*kPanelOfCode[presses[0]]));
    EXPECT_EQ(sc.Clicks(), 1) << "the ignored presses do not click";

    // Closes the panel of the first press. For {3, 2} that is panel code 3, the statistics, whose
    // close code is kCloseCodeOfPanel[3] = 7.
    sc.t.back->BtnListener(kCloseCodeOfPanel[presses[0]]);
    sc.t.Run(0.4);
    ASSERT_EQ(ShownOverlays(sc.scene()), 0);
    // Presses a button other than the last one of the list. The lists end in 2 or 4, so here it is
    // 3; a list ending in 3 would take 2.
    sc.buttons->ButtonsListener(presses.back() == 3 ? 2 : 3);
    sc.t.Run(0.4);
    EXPECT_EQ(ShownOverlays(sc.scene()), 1);
  }
}

TEST(MenuButtons, UndoButtonClicksAndTakesBackOneStep) {
  ScreenScene sc;
  sc.StartGame();
  sc.t.Draw(1);
  sc.t.game->SetMemory();
  sc.t.Frames(10);
  sc.Clicks();
  const size_t history = sc.t.game->undoData.size();
  // There must be a recorded step beside the first entry, so that the history is not empty after
  // the undo takes one away.
  ASSERT_GE(history, 2u);
  sc.buttons->ButtonsListener(5);
  EXPECT_GE(sc.Clicks(), 1);
  EXPECT_EQ(sc.t.game->undoData.size(), history - 1);
}

TEST(MenuButtons, IgnoredUnlessPlayingAndOutsideTheTable) {
  struct Case {
    const char* when;
    int code;
  };
  // The first two codes would open a panel during play, so only the state can stop them. The last
  // two are the nearest values outside the codes 0 to 5, pressed in a game that does accept
  // buttons.
  const Case cases[] = {{"dealing", 2}, {"won", 3}, {"playing", 6}, {"playing", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when) + " " + std::to_string(c.code));
    ScreenScene sc;
    if (std::string(c.when) == "dealing") {
      sc.t.P().Set(Key::FirstTime, 0);
      sc.t.Boot();
      // Twenty frames after booting the cards are still being dealt; StartGame would run on until
      // the game is playable.
      sc.t.Frames(20);
    } else {
      sc.StartGame();
      // Only the state is set and no game is really won, so no win panel comes up to disturb the
      // overlay count.
      if (std::string(c.when) == "won") sc.t.game->gameState = GameScript::GameState::gamewon;
    }
    sc.Clicks();
    const bool stoppedBefore = sc.t.game->isGameCompleted;
    sc.buttons->ButtonsListener(c.code);
    EXPECT_EQ(sc.Clicks(), 0);
    // Compared with the earlier value and not with false, because the flag during a deal need not
    // be that of a game in play.
    EXPECT_EQ(sc.t.game->isGameCompleted, stoppedBefore);
    sc.t.Run(0.3);
    EXPECT_EQ(ShownOverlays(sc.scene()), 0);
  }
}

}  // namespace
}  // namespace velmora::testing
