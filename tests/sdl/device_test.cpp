/*
 * Checks how SdlDevice hands links to xdg-open, using real child processes. The fixture points
 * PATH at a temporary directory of its own, so the device finds either a small recording script or
 * nothing. A test opens a link, reaps until no opener runs, and only then reads the recorded
 * arguments and the device's log, because the child finishes in its own time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/SdlDevice.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Runs each case with PATH holding only a stand-in xdg-open of the case's making.
class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory.
    dir_ = fs::temp_directory_path() / ("velmora-open-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char* p = std::getenv("PATH")) oldPath_ = p;
    setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }

  // An xdg-open that records its arguments, one a line, then exits with code.
  void MakeOpener(int code) {
    const fs::path script = dir_ / "xdg-open";
    // The redirection creates the args file even when there are no arguments, so a missing file
    // means that the script never ran.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / "args").string()
                          << "'\nexit " << code << "\n";
    // Without the execute permission the script could not be started.
    fs::permissions(script, fs::perms::owner_all);
  }

  // Reaps until no opener runs; false if one is still running after 5 s.
  static bool ReapAll(SdlDevice& device) {
    // The deadline keeps an opener that hangs from blocking the whole run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.RunningLinkOpeners() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      device.ReapLinkOpeners();
    }
    return true;
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(SdlDeviceTest, OpensTheLinkAsOneArgumentWithoutAShell) {
  MakeOpener(0);
  SdlDevice device;
  // A shell would split this at the & and the ; and expand the $(...), so the text arrives
  // unchanged only if no shell reads it.
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}x);d";
  device.OpenLink(url);
  EXPECT_EQ(device.RunningLinkOpeners(), 1);
  ASSERT_TRUE(ReapAll(device));
  EXPECT_EQ(ReadFile(dir_ / "args"), url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_TRUE(device.TakeLog().empty());
}

TEST_F(SdlDeviceTest, LogsOpenersThatFailOrCannotStart) {
  struct Case {
    bool present;
    int code;
    const char* logged;  // empty: nothing logged
  } cases[] = {{true, 0, ""}, {true, 3, "exit status 3"}, {false, 0, "Could not start xdg-open"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // The directory is shared by the loop's cases, so the previous script must go before the case
    // that expects none.
    fs::remove(dir_ / "xdg-open");
    if (c.present) MakeOpener(c.code);
    SdlDevice device;
    device.OpenLink("mailto:help@example.com");
    // An exit status is known only once the child is reaped, so the log is taken after this.
    ASSERT_TRUE(ReapAll(device));
    const std::vector<std::string> log = device.TakeLog();
    if (*c.logged)
      EXPECT_TRUE(AnyLineHas(log, c.logged)) << (log.empty() ? "(no log)" : log.front());
    else
      EXPECT_TRUE(log.empty()) << log.front();
  }
}

TEST_F(SdlDeviceTest, RefusedLinksStartNothing) {
  MakeOpener(0);
  SdlDevice device;
  device.OpenLink("http://example.com/");
  device.OpenLink("file:///etc/passwd");
  EXPECT_EQ(device.RunningLinkOpeners(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

}  // namespace
