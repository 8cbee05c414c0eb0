/*
 * Runs the file-backed preference store against real files in a private temporary folder and
 * compares bytes, directory contents and log lines. Opening a store reads the file, and opening a
 * second one on the same path is how the tests learn what reached the disk. The cases cover the
 * text format, the recovery of damaged files, paths that must not be written, and delayed writes.
 * A damaged file is copied aside before it is rewritten; where no copy can be made, the store goes
 * on in memory and leaves the file alone. Log lines from the stores a test opens gather in one
 * list, so a test clears it before counting afresh.
 */
#include "prefs/FilePrefStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/PathKinds.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int32_t>>;

constexpr const char* kHeader = "# velmora preferences v1\n";

// Gives a test its own folder, so a whole directory listing can be compared without names from
// other tests getting in. The folder and its contents go in TearDown.
class FilePrefStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX inside the buffer it is given, so the pattern has to be a
    // writable string, and it holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "velmora-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The callback captures this and appends to log_, so a store must not outlive the fixture.
  // Stores opened at the same time share that log.
  FilePrefStore Open(const std::string& path) {
    return FilePrefStore(path, [this](const std::string& line) { log_.push_back(line); });
  }
  FilePrefStore Open() { return Open(path_); }

  static void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Gives an empty string for a missing file as well as for an empty one, so tests that care about
  // the difference ask fs::exists.
  static std::string ReadRaw(const fs::path& path) {
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
  }
  std::vector<std::string> DirNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets the callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Finds the copies of damaged files by prefix, since the rest of their name is not fixed. The
  // order is whatever the directory gives, so a caller with several copies has to sort.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("prefs.txt.corrupt-")) found.push_back(entry.path());
    }
    return found;
  }

  fs::path dir_;
  std::string path_;
  std::vector<std::string> log_;
};

TEST_F(FilePrefStoreTest, MissingFileIsAnEmptyStoreAndNothingIsCreatedUntilAWrite) {
  FilePrefStore store = Open();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(store.GetInt("Sounds", 1), 1);
  EXPECT_FALSE(store.HasKey("Sounds"));
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(DirNames().empty());
}

TEST_F(FilePrefStoreTest, EveryChangeIsWrittenThroughSortedWithNoTemporaryLeft) {
  FilePrefStore writer = Open();
  writer.SetInt("Sounds", 0);
  EXPECT_EQ(Open().GetInt("Sounds", 1), 0);  // a second store sees it at once
  writer.SetInt("GlobalTime", INT32_MAX);
  writer.SetInt("BestTime", INT32_MIN);
  writer.SetInt("Sounds", 1);

  // The writes came as Sounds, GlobalTime, BestTime, but the file is in key order. The two
  // extremes of int32_t must come through as plain decimal text.
  EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "BestTime=-2147483648\nGlobalTime=2147483647\nSounds=1\n");
  EXPECT_EQ(Open().Entries(), writer.Entries());
  EXPECT_EQ(DirNames(), std::vector<std::string>{"prefs.txt"});
  // The mask leaves out the file type, so this demands exactly mode 0600: the owner reads and
  // writes, and nobody else has access.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(log_.empty());
}

TEST_F(FilePrefStoreTest, StoringTheValueAKeyHoldsWritesNothing) {
  FilePrefStore store = Open();
  store.SetInt("Orient", 0);
  store.SetInt("GlobalTime", 12);
  fs::remove(path_);  // any write from now on would recreate the file
  store.SetInt("Orient", 0);
  store.SetInt("GlobalTime", 12);
  EXPECT_FALSE(fs::exists(path_));
  store.SetInt("GlobalTime", 13);
  // Orient was not set again after the file was removed, yet it is back: a write puts out all the
  // values in memory, not just the changed one.
  EXPECT_EQ(Open().Entries(), (Entries{{"GlobalTime", 13}, {"Orient", 0}}));
}

TEST_F(FilePrefStoreTest, KeysOutsideTheTableSurviveARewrite) {
  WriteRaw(path_, std::string(kHeader) + "Sounds=0\nfuture_Key9=-7\nAutoMove=007\n");
  FilePrefStore store = Open();
  // "007" is read as decimal 7 and later written back as "7". The order is by byte value, so the
  // lower-case future_Key9 comes after the upper-case names.
  EXPECT_EQ(store.Entries(), (Entries{{"AutoMove", 7}, {"Sounds", 0}, {"future_Key9", -7}}));
  store.SetInt("Sounds", 1);
  EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "AutoMove=7\nSounds=1\nfuture_Key9=-7\n");
  EXPECT_TRUE(log_.empty());
}

TEST_F(FilePrefStoreTest, BadLinesAreDroppedOneByOneWithACopyOfTheOriginalSetAside) {
  const std::string h = kHeader;
  const std::string key64(64, 'k');
  // Each case gives the file's bytes, the entries that must survive, and fragments that the single
  // log line must contain. The garbage bytes carry an explicit length of 8 because they hold a
  // NUL, which would otherwise end the string early. In "many bad lines" the seven bad lines are 2
  // to 8: five are named, 2 to 6, and the last two are just counted.
  const struct {
    const char* what;
    std::string bytes;
    Entries kept;
    std::vector<const char*> reasons;  // empty: nothing is dropped, nothing logged
  } cases[] = {
      {"garbage", std::string("\x7f" "ELF\0\x01\x02\n", 8), {}, {"line 1 (not the header)"}},
      {"text without header", "Sounds=1\nNotif=0\n", {{"Notif", 0}, {"Sounds", 1}},
       {"line 1 (not the header (its value is kept))"}},
      {"other header", "# velmora preferences v2\nSounds=1\n", {{"Sounds", 1}}, {"line 1 (not the header)"}},
      {"an empty file", "", {}, {}},
      {"CRLF line ends", "# velmora preferences v1\r\nSounds=1\r\nNotif=0\r\n", {{"Notif", 0}, {"Sounds", 1}}, {}},
      {"non-integer value", h + "Sounds=abc\nNotif=0\n", {{"Notif", 0}}, {"line 2 (the value is not an integer)"}},
      {"value with trailing junk", h + "Sounds=1x\n", {}, {"line 2 (the value is not an integer)"}},
      {"empty value", h + "Sounds=\n", {}, {"line 2 (the value is not an integer)"}},
      {"plus sign", h + "Sounds=+1\n", {}, {"line 2 (the value is not an integer)"}},
      {"space before value", h + "Sounds= 1\n", {}, {"line 2 (the value is not an integer)"}},
      {"too large", h + "TotalWins=7\nSounds=99999999999\n", {{"TotalWins", 7}}, {"line 3 (the value is out of range)"}},
      {"too small", h + "Sounds=-2147483649\n", {}, {"line 2 (the value is out of range)"}},
      {"empty key", h + "=5\n", {}, {"line 2 (the key is not"}},
      {"bad key characters", h + "Sou nds=1\n", {}, {"line 2 (the key is not"}},
      {"a key of 64 characters", h + key64 + "=3\n", {{key64, 3}}, {}},
      {"a key of 65 characters", h + key64 + "k=3\nSounds=0\n", {{"Sounds", 0}}, {"line 2 (the key is not"}},
      {"no equals sign", h + "Sounds 1\n", {}, {"line 2 (no '=')"}},
      {"blank line", h + "Sounds=1\n\n", {{"Sounds", 1}}, {"line 3 (a blank line)"}},
      {"duplicate key", h + "Sounds=1\nNotif=0\nSounds=0\n", {{"Notif", 0}, {"Sounds", 1}},
       {"line 4 (a second value for a key (the first is kept))"}},
      {"truncated last line", h + "Sounds=1\nGlobalTime=12", {{"Sounds", 1}}, {"line 3 (no newline at its end"}},
      {"many bad lines", h + "a\nb\nc\nd\ne\nf\ng\nSounds=1\n", {{"Sounds", 1}},
       {"line 2 (no '=')", "line 6 (no '=')", "and 2 more lines", "1 other value is kept"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    WriteRaw(path_, c.bytes);
    FilePrefStore store = Open();

    EXPECT_EQ(store.Entries(), c.kept);
    const auto aside = AsideFiles();
    if (c.reasons.empty()) {
      // The streamed message is evaluated only when the expectation fails, so front() is not
      // called on an empty log.
      EXPECT_TRUE(log_.empty()) << log_.front();
      EXPECT_TRUE(aside.empty());
      continue;
    }
    // Fatal, because aside[0] is read below. A failure here ends the whole test, not just this
    // case.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadRaw(aside[0]), c.bytes) << "the copy is the original as it was";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(aside[0].string()), std::string::npos) << log_[0];
    for (const char* reason : c.reasons) EXPECT_NE(log_[0].find(reason), std::string::npos) << log_[0];

    // The file now holds what was kept, so the next start reads it silently.
    log_.clear();
    // Opening again proves that the repair reached the disk: same entries, and no second complaint
    // about lines already dropped.
    EXPECT_EQ(Open().Entries(), c.kept);
    EXPECT_TRUE(log_.empty()) << log_.front();
    store.SetInt("Sounds", 5);  // the game goes on writing
    EXPECT_EQ(Open().GetInt("Sounds"), 5);
    // The cases share one folder, so a copy left here would make the next case count two.
    fs::remove(aside[0]);
  }
}

TEST_F(FilePrefStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  WriteRaw(path_, "first junk\n");
  // The temporary store is gone at the end of the statement; opening alone is enough to read the
  // junk and set it aside.
  Open();
  WriteRaw(path_, "second junk\n");
  Open();
  std::vector<std::string> contents;
  for (const fs::path& aside : AsideFiles()) contents.push_back(ReadRaw(aside));
  std::sort(contents.begin(), contents.end());
  // Both originals must still exist with their own bytes, which fails if the second copy takes the
  // name of the first.
  EXPECT_EQ(contents, (std::vector<std::string>{"first junk\n", "second junk\n"}));
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(FilePrefStoreTest, AFileWithBadLinesOfWhichNoCopyCanBeMadeIsLeftAlone) {
  const std::string bytes = std::string(kHeader) + "Sounds=0\nbad line\n";
  // A name so long that no longer name beside it is allowed: no copy can be made.
  const std::string path = (dir_ / std::string(240, 'p')).string();
  // The name has 240 characters; with ".corrupt-" added it has 249, which leaves six of the usual
  // limit of 255 for the rest of a copy's name.
  WriteRaw(path, bytes);
  FilePrefStore store = Open(path);
  EXPECT_EQ(store.GetInt("Sounds", 1), 0);
  store.SetInt("Sounds", 1);
  // The store still answers with the new value although the file keeps the old one, so the game
  // can run on for this session.
  EXPECT_EQ(store.GetInt("Sounds", 1), 1);
  EXPECT_EQ(ReadRaw(path), bytes) << "without a copy the original is never rewritten";
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("memory only"), std::string::npos) << log_[0];
}

TEST_F(FilePrefStoreTest, KeysTheLoaderWouldDropAreRefusedAtTheStore) {
  FilePrefStore store = Open();
  store.SetInt("Sounds", 0);
  // The keys break the loader's rules in different ways: one character over the limit of 64, an
  // '=' that would split the line early, a newline that would make two lines, no key at all, and a
  // space. Written out, they would make the next start treat the file as damaged.
  for (const std::string& bad : {std::string(65, 'k'), std::string("a=b"), std::string("two\nlines"),
                                 std::string(""), std::string("sp ace")}) {
    SCOPED_TRACE(bad);
    log_.clear();
    store.SetInt(bad, 4);
    EXPECT_FALSE(store.HasKey(bad));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("not stored"), std::string::npos) << log_[0];
    EXPECT_LT(log_[0].size(), 200u) << "the key is not echoed whole";
  }
  log_.clear();
  // Sounds, stored before the refusals, is still there alone, and the file loads without a
  // complaint.
  EXPECT_EQ(Open().Entries(), (Entries{{"Sounds", 0}}));
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(FilePrefStoreTest, OnlyARegularFileOrALinkToOneIsReadOrReplaced) {
  const std::string stored = std::string(kHeader) + "CurrLevel=3\n";
  for (const testfiles::PathKind& kind : testfiles::PathKinds()) {
    SCOPED_TRACE(kind.what);
    testfiles::TempFolder folder;
    log_.clear();
    const fs::path path = testfiles::MakeKind(kind, folder.Path(), "prefs.txt", stored);
    // The overloads that take an error code do not throw, so a kind of path that cannot be
    // examined gives false instead of ending the test.
    std::error_code ignored;
    const bool wasLink = fs::is_symlink(path, ignored);
    // is_regular_file follows links, so a link to a regular file counts as holding values too.
    // This is asked before the store opens, since its write can turn a missing file into a regular
    // one.
    const bool heldValues = fs::is_regular_file(path, ignored);
    const testfiles::Snapshot before = testfiles::TakeSnapshot(folder.Path());
    {
      // Opening a FIFO can block until the other end is opened, so the watchdog stands ready
      // before the store is built. The inner scope ends both before the folder is examined, which
      // also takes in anything the store writes at its end.
      testfiles::FifoWatchdog watchdog(path);
      FilePrefStore store = Open(path.string());
      EXPECT_FALSE(watchdog.Fired()) << "opening the path blocked";
      store.SetInt("Sounds", 0);
      EXPECT_EQ(store.GetInt("Sounds", 1), 0) << "the value is kept in memory at least";
    }
    EXPECT_EQ(testfiles::ReadText(folder.Path() / "victim"), testfiles::kVictimText);
    EXPECT_TRUE(testfiles::TemporaryFiles(folder.Path()).empty());
    if (kind.usable) {
      EXPECT_TRUE(log_.empty()) << log_.front();
      EXPECT_EQ(fs::is_symlink(path, ignored), wasLink) << "a link stays a link";
      FilePrefStore reopened = Open(path.string());
      EXPECT_EQ(reopened.GetInt("Sounds", 1), 0);
      // CurrLevel=3 must survive the rewrite where the path led to a regular file beforehand.
      // Otherwise there was nothing to read, and GetInt falls back to 0.
      EXPECT_EQ(reopened.GetInt("CurrLevel"), heldValues ? 3 : 0);
      continue;
    }
    EXPECT_EQ(testfiles::TakeSnapshot(folder.Path()), before) << "nothing at the path is moved or replaced";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path.string()), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(kind.refusal), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("memory only"), std::string::npos) << log_[0];
  }
}

TEST_F(FilePrefStoreTest, TemporaryFilesOfKilledWritersGoOnceAMinuteOld) {
  const auto makeAged = [this](const std::string& name, int ageSeconds) {
    WriteRaw((dir_ / name).string(), "half a file");
    // utimensat takes two times, last access and last modification. Both are set back, so a file
    // with age 120 looks two minutes old.
    const timespec then[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
    ::utimensat(AT_FDCWD, (dir_ / name).c_str(), then, AT_SYMLINK_NOFOLLOW);
  };
  makeAged("prefs.txt.tmp-Ab3dEf9h", 120);   // a killed writer's
  makeAged("prefs.txt.tmp-Zz0yYx1w", 5);     // perhaps a live writer's
  makeAged("prefs.txt.tmp-short", 120);      // not a name the store makes
  makeAged("other.txt.tmp-Ab3dEf9h", 120);   // another file's
  fs::create_symlink("victim", dir_ / "prefs.txt.tmp-Qq8rRs7t");
  // No value is set here: opening the store is what clears old temporaries. Of the five names just
  // one goes, the well-formed one for prefs.txt that is 120 seconds old; the same form at 5
  // seconds stays.
  FilePrefStore store = Open();
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"other.txt.tmp-Ab3dEf9h", "prefs.txt.tmp-Qq8rRs7t",
                                                  "prefs.txt.tmp-Zz0yYx1w", "prefs.txt.tmp-short"}));
}

TEST_F(FilePrefStoreTest, MissingDirectoriesAreCreatedPrivate) {
  const fs::path nested = dir_ / "a" / "b" / "prefs.txt";
  FilePrefStore store = Open(nested.string());
  store.SetInt("CurrLevel", 4);
  EXPECT_EQ(Open(nested.string()).GetInt("CurrLevel"), 4);
  // Both levels are checked, since a parent made with ordinary permissions would leave the path
  // open to others. owner_all is mode 0700.
  for (const fs::path& made : {dir_ / "a", dir_ / "a" / "b"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(FilePrefStoreTest, FailedWriteIsLoggedOnceAndTheValueKept) {
  WriteRaw((dir_ / "blocker").string(), "");  // a file where the directory should be
  FilePrefStore store = Open((dir_ / "blocker" / "prefs.txt").string());
  // The parent of the path is a regular file, so none of the three writes can succeed. They give
  // one log line between them, or a value stored often would flood the log.
  store.SetInt("GlobalTime", 1);
  store.SetInt("GlobalTime", 2);
  store.SetInt("GlobalTime", 3);
  EXPECT_EQ(store.GetInt("GlobalTime"), 3);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find((dir_ / "blocker").string()), std::string::npos) << log_[0];
}

TEST(FilePrefStoreDefaultPathTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
  // Copies the text, because the pointer from getenv may stop being valid once setenv changes the
  // variable. nullopt keeps "unset" apart from "set but empty".
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    // Also used to set up the cases below: a value overwrites the variable, and nullopt removes
    // it.
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  };
  const auto savedXdg = saved("XDG_DATA_HOME");
  const auto savedHome = saved("HOME");

  const struct {
    std::optional<std::string> xdg;
    std::string expected;
  } cases[] = {
      {"/data/x", "/data/x/velmora/prefs.txt"},
      {std::nullopt, "/home/p/.local/share/velmora/prefs.txt"},
      {"", "/home/p/.local/share/velmora/prefs.txt"},
      {"relative/dir", "/home/p/.local/share/velmora/prefs.txt"},
  };
  ::setenv("HOME", "/home/p", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    restore("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(FilePrefStore::DefaultPath(), c.expected);
  }
  // The environment belongs to the whole test process, so later tests would see the made-up
  // values. The loop uses EXPECT rather than ASSERT, so a failed case still gets here.
  restore("XDG_DATA_HOME", savedXdg);
  restore("HOME", savedHome);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(FilePrefStoreTest, ValuesKeptForLaterGoOutWithTheNextWriteAFlushOrTheEnd) {
  {
    FilePrefStore store = Open();
    store.SetIntLater("GlobalTime", 5);
    EXPECT_FALSE(fs::exists(path_)) << "kept in memory only";
    EXPECT_EQ(store.GetInt("GlobalTime"), 5);
    // An immediate write takes the waiting value along: GlobalTime=5 reaches the file together
    // with Sounds=1.
    store.SetInt("Sounds", 1);
    EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "GlobalTime=5\nSounds=1\n");
    store.SetIntLater("GlobalTime", 6);
    EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "GlobalTime=5\nSounds=1\n");
    store.Flush();
    EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "GlobalTime=6\nSounds=1\n");
    // Nothing left to write: a flush leaves the file alone.
    fs::remove(path_);
    store.Flush();
    EXPECT_FALSE(fs::exists(path_));
    // Storing the 6 it already holds leaves nothing to write; the 7 does, and it goes out when the
    // store is destroyed at the end of this block. Sounds is written again with it, although the
    // file had been removed.
    store.SetIntLater("GlobalTime", 6);  // unchanged
    store.SetIntLater("GlobalTime", 7);
  }
  EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "GlobalTime=7\nSounds=1\n") << "the store's end flushes";
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace velmora
