// The way to a waste shown out of order, played by the real game: an
// undo puts the waste's ace back under a queen, the queen pairs, and a tap on
// the waste must take the top by the rules, not the five last pressed.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

TEST(WasteScript, AfterAnUndoATapOnTheWasteTakesItsTop) {
  const ScriptRun run = RunScript({
      "set FirstTime 0", "wait 4", "click PlayBtn", "wait 3",
      "tap stock", "wait 0.3", "tap stock", "wait 0.3", "tap stock", "wait 0.3",  // 9 5 A
      "drag waste to slot 22", "wait 2",                                          // A + Q
      "tap waste", "wait 0.3",                                                    // the 5, to the front
      "tap stock", "wait 0.3", "click UndoBtn", "wait 0.5",                       // the A back under a Q
      "drag waste to slot 23", "wait 2",                                          // Q + A
      "tap waste", "wait 0.3", "dump",
  });
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  const Json& dump = run.dumps[0];
  const int top = dump.at("topArrayCounter");
  ASSERT_GE(top, 0);
  const int wasteTop = dump.at("closeDeckArray").at(size_t(top));
  EXPECT_EQ(dump.at("cards").at(size_t(wasteTop)).at("value"), 1) << "the ace is the top again";
  EXPECT_EQ(dump.at("selected").at("card1"), wasteTop);
}

}  // namespace
}  // namespace velmora::apptest
