// A game sent to the background stands still: its clock, score and
// animations wait until it comes back, and it takes no touches meanwhile.

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

// The script ends in a dump, so the first dump of a run is the dealt table before any pause.
const Script kDealt{"set FirstTime 0", "wait 4", "click PlayBtn", "wait 3", "dump"};

TEST(Background, ThePausedGameKeepsItsClockScoreAndTableUntilResumed) {
  const ScriptRun run = RunScript(Join({kDealt, {"pause", "wait 30", "dump", "resume", "wait 2.5", "dump"}}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  const auto& dealt = run.dumps[0];
  const auto& away = run.dumps[1];
  const auto& back = run.dumps[2];
  // Equality is exact on purpose: a single frame run during the 30 seconds away would already show
  // here.
  EXPECT_EQ(away.at("time").get<double>(), dealt.at("time").get<double>()) << "game time ran in the background";
  EXPECT_EQ(away.at("timeToSolve").get<long long>(), dealt.at("timeToSolve").get<long long>());
  EXPECT_EQ(away.at("score").get<long long>(), dealt.at("score").get<long long>()) << "the clock's penalty was taken in the background";
  EXPECT_EQ(away.at("texts").at("time").get<std::string>(), dealt.at("texts").at("time").get<std::string>());
  // The 2.5 seconds after resume hold two or three whole ticks, depending on where within a second
  // the pause fell. Had the time away been counted as well, the difference would be above 30.
  const long long resumed = back.at("timeToSolve").get<long long>() - dealt.at("timeToSolve").get<long long>();
  EXPECT_GE(resumed, 2) << "the clock did not run again after resume";
  EXPECT_LE(resumed, 3);
}

TEST(Background, TouchesAndTheBackKeyWhilePausedEndTheRunWithStatus1) {
  for (const char* command : {"tap slot 21", "click UndoBtn", "back", "press 10 10"}) {
    SCOPED_TRACE(command);
    // The refused command ends the run, so each one needs a run of its own, with the pause
    // directly before it.
    const ScriptRun run = RunScript(Join({kDealt, {"pause", command}}));
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.err.find("in the background"), std::string::npos) << run.result.err;
  }
}

}  // namespace
}  // namespace velmora::apptest
