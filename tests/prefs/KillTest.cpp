// A process killed at any moment while it writes keeps every value it had
// stored and leaves a file that reads back cleanly.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "prefs/FilePrefStore.h"
#include "platform/Random.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// In the child: store 1, 2, 3, ... under a key, telling the parent after each
// store returns (so the value is "stored" from then on).
[[noreturn]] void WriteForever(const std::string& path, int report) {
  FilePrefStore store(path, [](const std::string&) {});
  for (int32_t i = 1;; ++i) {
    store.SetInt("GlobalTime", i);
    store.SetInt("TotalPlayed", i / 7);
    if (::write(report, &i, sizeof i) != sizeof i) _exit(1);
  }
}

TEST(FilePrefStoreKill, AKillAtAnyMomentLosesNothingStoredAndLeavesAReadableFile) {
  std::string pattern = (fs::temp_directory_path() / "velmora-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string path = (fs::path(pattern) / "prefs.txt").string();
  Random random(99);
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteForever(path, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(random.Range(2000, 30000)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    int32_t last = 0, v = 0;
    while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ::close(fds[0]);

    std::vector<std::string> log;
    FilePrefStore reopened(path, [&log](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty()) << "round " << round << ": " << (log.empty() ? "" : log.front());
    // Stores of earlier rounds carry on from where they were.
    EXPECT_GE(reopened.GetInt("GlobalTime", 0), last) << "round " << round;
  }
  // A kill between writing the temporary file and renaming it may leave that
  // file; nothing else (no file moved aside as corrupt).
  for (const auto& e : fs::directory_iterator(pattern)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "prefs.txt" || name == "prefs.txt.tmp") << "left behind: " << name;
  }
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace velmora
