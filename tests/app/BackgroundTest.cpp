// A game sent to the background stands still: its clock, score and
// animations wait until it comes back, and it takes no touches meanwhile.

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

const Script kDealt{"set FirstTime 0", "wait 4", "click PlayBtn", "wait 3", "dump"};

TEST(Background, ThePausedGameKeepsItsClockScoreAndTableUntilResumed) {
  const ScriptRun run = RunScript(Join({kDealt, {"pause", "wait 30", "dump", "resume", "wait 2.5", "dump"}}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  const auto& dealt = run.dumps[0];
  const auto& away = run.dumps[1];
  const auto& back = run.dumps[2];
  EXPECT_EQ(away["time"].AsNumber(), dealt["time"].AsNumber()) << "game time ran in the background";
  EXPECT_EQ(away["timeToSolve"].AsInt(), dealt["timeToSolve"].AsInt());
  EXPECT_EQ(away["score"].AsInt(), dealt["score"].AsInt()) << "the clock's penalty was taken in the background";
  EXPECT_EQ(away["texts"]["time"].AsString(), dealt["texts"]["time"].AsString());
  const long long resumed = back["timeToSolve"].AsInt() - dealt["timeToSolve"].AsInt();
  EXPECT_GE(resumed, 2) << "the clock did not run again after resume";
  EXPECT_LE(resumed, 3);
}

TEST(Background, TouchesAndTheBackKeyWhilePausedEndTheRunWithStatus1) {
  for (const char* command : {"tap slot 21", "click UndoBtn", "back", "press 10 10"}) {
    SCOPED_TRACE(command);
    const ScriptRun run = RunScript(Join({kDealt, {"pause", command}}));
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.err.find("in the background"), std::string::npos) << run.result.err;
  }
}

}  // namespace
}  // namespace velmora::apptest
