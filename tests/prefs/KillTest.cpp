// Writers killed at any moment, alone or two at once on one file: what they
// stored is kept, and no reader ever sees a file cut short or mixed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Random.h"
#include "prefs/FilePrefStore.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Keys the file holds before any writer starts, so each write is a file of
// some size and a torn one is easy to tell.
constexpr int kFillerKeys = 150;

std::string FillerKey(int i) { return "Filler" + std::to_string(i); }

// In the child: 1, 2, 3, ... under "GlobalTime", telling the parent after each
// store returns (the value is "stored" from then on).
[[noreturn]] void WriteForever(const std::string& path, int report) {
  FilePrefStore store(path, [](const std::string&) {});
  for (int32_t i = 1;; ++i) {
    store.SetInt("GlobalTime", i);
    if (::write(report, &i, sizeof i) != sizeof i) _exit(1);
  }
}

struct Writer {
  pid_t pid = -1;
  int reports = -1;  // the read end of the child's reports
};

Writer StartWriter(const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    WriteForever(path, fds[1]);
  }
  ::close(fds[1]);
  return {child, fds[0]};
}

// Reads reports until the writer has stored at least count values (or ended).
int32_t AwaitStores(const Writer& w, int32_t count) {
  int32_t v = 0;
  while (v < count && ::read(w.reports, &v, sizeof v) == sizeof v) {
  }
  return v;
}

// Kills the writer; gives the last value it reported stored.
int32_t Kill(Writer& w) {
  ::kill(w.pid, SIGKILL);
  ::waitpid(w.pid, nullptr, 0);
  int32_t last = 0, v = 0;
  while (::read(w.reports, &v, sizeof v) == sizeof v) last = v;
  ::close(w.reports);
  return last;
}

std::string ReadAll(const std::string& path) {
  std::ostringstream out;
  out << std::ifstream(path, std::ios::binary).rdbuf();
  return out.str();
}

// "" when text is a whole file some writer wrote: the header, every filler key
// with its value and GlobalTime; else what is wrong with it.
std::string Flaw(std::string_view text) {
  constexpr std::string_view kHeader = "# velmora preferences v1\n";
  if (!text.starts_with(kHeader)) return "no header";
  if (text.empty() || text.back() != '\n') return "cut short";
  text.remove_prefix(kHeader.size());
  int fillers = 0, counters = 0;
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(line.size() + 1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "a line without '='";
    int value = 0;
    const std::string_view number = line.substr(eq + 1);
    if (std::from_chars(number.data(), number.data() + number.size(), value).ptr != number.data() + number.size())
      return "a bad value";
    const std::string_view key = line.substr(0, eq);
    if (key == "GlobalTime") ++counters;
    else if (key.starts_with("Filler") && key == FillerKey(value)) ++fillers;
    else return "a mixed-up line";
  }
  if (counters > 1 || fillers != kFillerKeys) return "lines lost or doubled";
  return "";
}

class FilePrefStoreKill : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmora-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.txt").string();
    std::string text = "# velmora preferences v1\n";
    for (int i = 0; i < kFillerKeys; ++i) text += FillerKey(i) + "=" + std::to_string(i) + "\n";
    std::ofstream(path_, std::ios::binary) << text;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Only the file and the temporary files of writers killed mid-write.
  void ExpectNothingElseLeft() const {
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "prefs.txt" || name.starts_with("prefs.txt.tmp-")) << "left behind: " << name;
    }
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(FilePrefStoreKill, AKillAtAnyMomentLosesNothingStoredAndLeavesAReadableFile) {
  Random random(99);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer = StartWriter(path_);
    ASSERT_GT(writer.pid, 0);
    AwaitStores(writer, random.Range(1, 40));
    const int32_t last = Kill(writer);

    std::vector<std::string> log;
    FilePrefStore reopened(path_, [&log](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty()) << log.front();
    // Stores of earlier rounds carry on from where they were.
    EXPECT_GE(reopened.GetInt("GlobalTime", 0), last);
  }
  ExpectNothingElseLeft();
}

// Two games on one file: whichever wrote last wins, but no file is ever torn,
// neither while both write nor when both are killed at once.
TEST_F(FilePrefStoreKill, TwoWritersOnOneFileNeverLeaveOrShowATornFile) {
  Random random(7);
  int reads = 0, torn = 0;
  std::string firstFlaw;
  const auto check = [&] {
    const std::string flaw = Flaw(ReadAll(path_));
    ++reads;
    if (!flaw.empty() && torn++ == 0) firstFlaw = flaw;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int rounds = 0;
  for (; rounds < 10 || std::chrono::steady_clock::now() < deadline; ++rounds) {
    Writer a = StartWriter(path_), b = StartWriter(path_);
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    // Read while both write, until each has stored a random number of values.
    const int32_t target = random.Range(1, 60);
    for (int32_t doneA = 0, doneB = 0; doneA < target || doneB < target;) {
      check();
      if (doneA < target) doneA = AwaitStores(a, doneA + 1);
      if (doneB < target) doneB = AwaitStores(b, doneB + 1);
    }
    Kill(a);
    Kill(b);
    check();
  }
  EXPECT_EQ(torn, 0) << torn << " torn files in " << reads << " reads over " << rounds
                     << " double kills; the first: " << firstFlaw;
  ExpectNothingElseLeft();
}

}  // namespace
}  // namespace velmora
