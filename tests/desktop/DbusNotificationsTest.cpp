// The reminder as a desktop notification: against a real session bus with a
// notification service of our own, and with no bus at all.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// The status stays -1 when the command could not be started or did not exit normally, so a test
// that expects 0 fails in both cases.
struct Output {
  int status = -1;
  std::vector<std::string> lines;
};

Output RunCommand(const std::string& command) {
  Output out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  std::string line;
  // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces that
  // are joined until its newline comes.
  while (std::fgets(buf.data(), int(buf.size()), p)) {
    line += buf.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      out.lines.push_back(line);
      line.clear();
    }
  }
  // pclose returns a wait status, not an exit code, so it has to be unpacked before it can be
  // compared with 0.
  const int rc = pclose(p);
  out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// The name is pasted into a shell command unquoted, so it must be a plain word.
bool Usable(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

TEST(DbusNotifications, TheReminderIsPostedToTheSessionBusAndWithdrawn) {
  if (!Usable("dbus-run-session") ||
      std::system("/usr/bin/python3 -c 'import dbus, gi.repository.GLib' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "dbus-run-session or Debian's python3-dbus/python3-gi is missing (scripts/setup.sh installs them)";
  // dbus-run-session starts a bus just for this command, so the desktop's own notification service
  // is not involved. The listener gets the probe's path as its argument, and both outputs are read
  // from one stream.
  const Output out = RunCommand(std::string("dbus-run-session -- /usr/bin/python3 ") + VELMORA_NOTIFY_LISTENER + " " +
                         VELMORA_NOTIFY_PROBE + " 2>&1");
  ASSERT_EQ(out.status, 0) << ::testing::PrintToString(out.lines);
  std::vector<nlohmann::json> calls;
  std::vector<std::string> probe;
  for (const std::string& l : out.lines) {
    if (!l.empty() && l[0] == '{')
      calls.push_back(nlohmann::json::parse(l));
    else if (l.rfind("posted", 0) == 0 || l.rfind("withdrawn", 0) == 0 || l.rfind("log:", 0) == 0)
      probe.push_back(l);  // the bus daemon's own notes are not the probe's
  }
  // An assertion and not an expectation, because the loop below indexes up to calls[3].
  ASSERT_EQ(calls.size(), 4u) << ::testing::PrintToString(out.lines);
  for (int round = 0; round < 2; ++round) {
    // Round 0 reads calls 0 and 1, round 1 reads calls 2 and 3: a post followed by its withdrawal.
    const nlohmann::json& notify = calls[size_t(round * 2)];
    const nlohmann::json& close = calls[size_t(round * 2 + 1)];
    EXPECT_EQ(notify["call"], "Notify");
    EXPECT_EQ(notify["app"], "Velmora");
    EXPECT_EQ(notify["summary"], "Velmora");
    EXPECT_EQ(notify["body"], "Relax and play some Pyramid Solitaire.");
    EXPECT_EQ(notify["icon"], "velmora");
    EXPECT_EQ(close["call"], "CloseNotification");
    EXPECT_EQ(close["id"], notify["id"]) << "the reminder withdrawn is the one posted";
  }
  const std::string first = "posted " + std::to_string(calls[0]["id"].get<int>());
  const std::string second = "posted " + std::to_string(calls[2]["id"].get<int>());
  // Lines with "log:" were kept in probe too, so this also fails if the notifier complained about
  // anything. With ids 1 and 2 the list is "posted 1", "withdrawn", "posted 2", "withdrawn".
  EXPECT_EQ(probe, (std::vector<std::string>{first, "withdrawn", second, "withdrawn"}));
}

TEST(DbusNotifications, WithNoSessionBusTheGameSaysSoOnceAndGoesOn) {
  // The variable is set for the probe alone; the test process keeps its own bus address.
  const Output out = RunCommand(std::string("env DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/velmora-bus ") +
                         VELMORA_NOTIFY_PROBE + " 2>&1");
  ASSERT_EQ(out.status, 0);
  // Two rounds give one complaint and two withdrawals. No "posted" line appears, since the probe
  // prints it just for an id other than 0.
  ASSERT_EQ(out.lines.size(), 3u) << ::testing::PrintToString(out.lines);
  // rfind from position 0 tests the beginning only; the reason after the bracket is left free.
  EXPECT_EQ(out.lines[0].rfind("log: Reminders are off: no session bus (", 0), 0u) << out.lines[0];
  EXPECT_EQ(out.lines[1], "withdrawn");
  EXPECT_EQ(out.lines[2], "withdrawn");
}

}  // namespace
