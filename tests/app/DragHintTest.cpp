// While a dragged card hovers over a card it would pair with, that card glows
// green; over any other card, or once let go, nothing does.

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

std::vector<long long> Hinted(const Json& dump) {
  std::vector<long long> out;
  for (const Json& c : dump["cards"])
    if (c["pairHint"].get<bool>()) out.push_back(c["seq"].get<long long>());
  return out;
}

TEST(DragHint, ThePartnerUnderADraggedCardGlowsUntilItLeavesOrLands) {
  // The first deal's bottom row in portrait at 720x1280: the queen of slot 22
  // stands at x 160, the ace of slot 23 at 260 and the two of slot 24 at 360.
  const Script script = {"set FirstTime 0",
                         "wait 3.6",
                         "click PlayBtn",
                         "wait 2.5",
                         "press 160 580",
                         "move 180 590",
                         "move 200 600",
                         "move 226 612",
                         "move 228 612",
                         "dump",  // over the ace
                         "move 300 612",
                         "move 340 612",
                         "move 362 612",
                         "move 362 612",
                         "dump",  // over the two: no pair
                         "move 262 612",
                         "move 262 612",
                         "dump",  // back over the ace
                         "release 262 612",
                         "wait 1.8",
                         "dump"};  // the pair is made
  const ScriptRun run = RunScript(script, {"--seed", "0"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 4u);
  const long long ace = run.dumps[0]["slots"][23]["card"].get<long long>();
  EXPECT_EQ(Hinted(run.dumps[0]), std::vector<long long>{ace});
  EXPECT_TRUE(Hinted(run.dumps[1]).empty());
  EXPECT_EQ(Hinted(run.dumps[2]), std::vector<long long>{ace});
  EXPECT_TRUE(Hinted(run.dumps[3]).empty());
  EXPECT_TRUE(run.dumps[3]["slots"][23]["empty"].get<bool>()) << "the drop did not pair them";
}

}  // namespace
}  // namespace velmora::apptest
