// One game to a preference file: the lock beside it, and a second copy of
// the game on a locked file, which says so and leaves the file alone.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/InstanceLock.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

// Every lock here is made in this one process, so the refusal has to come from a second holder in
// the same process as well. The first two use one path and conflict, while the third, on
// other.txt, is taken although the first is still held. The inner block ends the first lock's
// life, and only that lets the last one succeed.
TEST(InstanceLock, OneHolderAtATimeAndFreeAgainOnceLetGo) {
  TempDir dir;
  const std::string prefs = dir.File("deep/folder/prefs.txt");
  std::string message;
  {
    InstanceLock first(prefs, message);
    ASSERT_EQ(first.Result(), InstanceLock::Outcome::Taken) << message;
    EXPECT_TRUE(std::filesystem::exists(InstanceLock::LockPathFor(prefs))) << "the folder is made for the lock";
    InstanceLock second(prefs, message);
    EXPECT_EQ(second.Result(), InstanceLock::Outcome::HeldElsewhere);
    EXPECT_NE(message.find("another copy of the game is already running on " + prefs), std::string::npos) << message;
    std::string other;
    InstanceLock elsewhere(dir.File("other.txt"), other);
    EXPECT_EQ(elsewhere.Result(), InstanceLock::Outcome::Taken) << "another file is another game's";
  }
  // Drops the text left by the refused lock, so a failure below prints only what this attempt
  // reported.
  message.clear();
  InstanceLock again(prefs, message);
  EXPECT_EQ(again.Result(), InstanceLock::Outcome::Taken) << message;
}

TEST(InstanceLock, ALockFileThatCannotBeMadeLetsTheGameRunAndSaysSo) {
  TempDir dir;
  const std::string prefs = dir.File("prefs.txt");
  std::filesystem::create_directory(InstanceLock::LockPathFor(prefs));  // a folder where the lock file would be
  std::string message;
  InstanceLock lock(prefs, message);
  EXPECT_EQ(lock.Result(), InstanceLock::Outcome::Unavailable);
  EXPECT_NE(message.find("cannot make the lock file"), std::string::npos) << message;
  // The folder still blocks the lock path, so the game meets the same obstacle as the lock above.
  const ScriptRun run = RunScript({"set FirstTime 0", "dump"}, {"--prefs", prefs});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_NE(run.dumps[0].at("log").dump().find("cannot make the lock file"), std::string::npos);
}

TEST(InstanceLock, ASecondCopyOnTheSameFileSaysSoEndsWithStatus1AndLeavesTheFileAlone) {
  TempDir dir;
  const std::string prefs = dir.File("prefs.txt");
  // The count starts at 4, so a game that gets as far as dealing would show up as a changed file.
  const std::string stored = "# velmora preferences v1\nFirstTime=0\nTotalPlayed=4\n";
  WriteFile(prefs, stored);
  const Script play{"wait 4", "click PlayBtn", "wait 3", "dump"};
  {
    std::string message;
    // Held until the block ends, so the run below meets a taken lock and the later one a free
    // lock.
    const InstanceLock running(prefs, message);  // the first copy of the game
    ASSERT_EQ(running.Result(), InstanceLock::Outcome::Taken) << message;
    const ScriptRun second = RunScript(play, {"--prefs", prefs});
    EXPECT_EQ(second.result.status, 1);
    EXPECT_NE(second.result.err.find("another copy of the game is already running on " + prefs), std::string::npos)
        << second.result.err;
    EXPECT_TRUE(second.dumps.empty());
    // Comparing the whole text catches a rewrite that keeps the values too.
    EXPECT_EQ(ReadFile(prefs), stored);
  }
  const ScriptRun alone = RunScript(play, {"--prefs", prefs});
  EXPECT_EQ(alone.result.status, 0) << alone.result.err;
  ASSERT_EQ(alone.dumps.size(), 1u);
  // The same script now plays: the stored 4 becomes 5, which shows that the lock alone stopped the
  // earlier run.
  EXPECT_EQ(StoredValue(alone.dumps[0], "TotalPlayed"), 5);
}

TEST(InstanceLock, ASecondWindowedCopyEndsBeforeOpeningAWindow) {
  TempDir dir;
  const std::string prefs = dir.File("prefs.txt");
  std::string message;
  const InstanceLock running(prefs, message);
  ASSERT_EQ(running.Result(), InstanceLock::Outcome::Taken) << message;
  // Without a display too: the lock is looked at first.
  const ProcessResult second = RunProcess({VelmoraPath(), "--prefs", prefs}, 30,
                                          {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + dir.Path()});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("another copy of the game is already running on " + prefs), std::string::npos)
      << second.err;
  // The test never creates this file, so finding it would mean the second copy had stored
  // something.
  EXPECT_FALSE(std::filesystem::exists(prefs)) << "the second copy wrote the preferences";
}

}  // namespace
}  // namespace velmora::apptest
