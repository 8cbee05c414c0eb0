// The how-to carousel's pages and buttons.

#include <gtest/gtest.h>

#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

// The buttons expected on one page. The page number is compared with the script's index and also
// picks the expected pictures out of graphImages and txtImages.
struct PageCase {
  int page;
  bool prev, next, done;
};

constexpr PageCase kPages[] = {
    {0, false, true, false}, {1, true, true, false}, {2, true, true, false},
    {3, true, true, false},  {4, true, false, true},
};

void ExpectPage(const ScreenScene& sc, const PageCase& c) {
  const HowToScript& h = *sc.howTo;
  EXPECT_EQ(h.index, c.page);
  EXPECT_EQ(ScreenScene::Shown(h.prevBtn), c.prev);
  EXPECT_EQ(ScreenScene::Shown(h.nextBtn), c.next);
  EXPECT_EQ(ScreenScene::Shown(h.doneBtn), c.done);
  EXPECT_EQ(h.graphImg->picture, h.graphImages[size_t(c.page)]);
  EXPECT_EQ(h.txtImg->picture, h.txtImages[size_t(c.page)]);
  // Each node must take its picture's own size: the width is checked for the graphic, the height
  // for the text.
  EXPECT_EQ(h.graphImg->GetNode().sizeDelta.x, h.graphImages[size_t(c.page)]->width);
  EXPECT_EQ(h.txtImg->GetNode().sizeDelta.y, h.txtImages[size_t(c.page)]->height);
}

TEST(HowTo, PagesShowTheirPicturesAndButtonsForwardAndBack) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().HowToVisibility(true);
  // Empties the click count, so that the total at the end holds only the BtnFn presses.
  sc.Clicks();
  ExpectPage(sc, kPages[0]);
  for (int p = 1; p < 5; ++p) {
    SCOPED_TRACE(p);
    sc.howTo->BtnFn(1);
    ExpectPage(sc, kPages[p]);
  }
  for (int p = 3; p >= 0; --p) {
    SCOPED_TRACE(p);
    sc.howTo->BtnFn(-1);
    ExpectPage(sc, kPages[p]);
  }
  // Four steps forward from page 0 to 4 and four back make eight presses, each with one click.
  EXPECT_EQ(sc.Clicks(), 8);
}

TEST(HowTo, EveryShowingStartsAtTheFirstPage) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().HowToVisibility(true);
  sc.howTo->BtnFn(1);
  // Now on page 2, so an index kept while the panel is hidden would fail the check below.
  sc.howTo->BtnFn(1);
  sc.scene().HowToVisibility(false);
  sc.scene().HowToVisibility(true);
  ExpectPage(sc, kPages[0]);
}

TEST(HowTo, DoneClicksClosesAndResumes) {
  ScreenScene sc;
  sc.StartGame();
  sc.t.game->ShowMenu(0);
  sc.t.Run(0.25);
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().HowToPanel));
  sc.Clicks();
  sc.howTo->DoneFn();
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().HowToPanel));
  EXPECT_FALSE(sc.t.game->isGameCompleted);
  const int before = sc.t.game->timeToSolve;
  // Two ticks of the one-second clock fit into 2.05 s; the extra 0.05 s keeps the second off the
  // very edge of the run.
  sc.t.Run(2.05);
  EXPECT_EQ(sc.t.game->timeToSolve, before + 2);
}

}  // namespace
}  // namespace velmora::testing
