// The dump's "repainted": the damage of the last frame, tracked without a
// window as the window tracks it.

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

TEST(Repainted, FollowsTheLastFrameOfEachCommand) {
  const ScriptRun run = RunScript({
      "set FirstTime 0",
      "wait 3.6",
      "click PlayBtn",
      "wait 2.6",
      "dump",  // 0: the table, still or a tick of the clock
      "screen 600 1000",
      "frames 1",  // 1: a new size repaints it all
      "dump",
      "frames 1",  // 2: still again
      "dump",
      "drag slot 22 by 40 -30",
      "dump",  // 3: the release, as the card starts back
  }, {"--seed", "5"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 4u);
  for (const Json& d : run.dumps) ASSERT_TRUE(d.contains("repainted")) << d.dump();
  const long long screen = 720 * 1280;
  EXPECT_LT(run.dumps[0]["repainted"].get<long long>(), screen / 10);
  EXPECT_EQ(run.dumps[1]["repainted"].get<long long>(), 600 * 1000);
  EXPECT_LT(run.dumps[2]["repainted"].get<long long>(), 600 * 1000 / 10);
  const long long drag = run.dumps[3]["repainted"].get<long long>();
  EXPECT_GT(drag, 0);
  EXPECT_LT(drag, 600 * 1000 / 8) << "a card's places, not the screen";
}

}  // namespace
}  // namespace velmora::apptest
