#include "prefs/FilePrefStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int32_t>>;

constexpr const char* kHeader = "# velmora preferences v1\n";

class FilePrefStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmora-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  FilePrefStore Open(const std::string& path) {
    return FilePrefStore(path, [this](const std::string& line) { log_.push_back(line); });
  }
  FilePrefStore Open() { return Open(path_); }

  static void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadRaw(const fs::path& path) {
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
  }
  std::vector<std::string> DirNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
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

  EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "BestTime=-2147483648\nGlobalTime=2147483647\nSounds=1\n");
  EXPECT_EQ(Open().Entries(), writer.Entries());
  EXPECT_EQ(DirNames(), std::vector<std::string>{"prefs.txt"});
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
  EXPECT_EQ(Open().Entries(), (Entries{{"GlobalTime", 13}, {"Orient", 0}}));
}

TEST_F(FilePrefStoreTest, KeysOutsideTheTableSurviveARewrite) {
  WriteRaw(path_, std::string(kHeader) + "Sounds=0\nfuture_Key9=-7\nAutoMove=007\n");
  FilePrefStore store = Open();
  EXPECT_EQ(store.Entries(), (Entries{{"AutoMove", 7}, {"Sounds", 0}, {"future_Key9", -7}}));
  store.SetInt("Sounds", 1);
  EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "AutoMove=7\nSounds=1\nfuture_Key9=-7\n");
  EXPECT_TRUE(log_.empty());
}

TEST_F(FilePrefStoreTest, CorruptFileIsMovedAsideIntactLoggedAndDefaultsUsed) {
  const std::string h = kHeader;
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"garbage", std::string("\x7f" "ELF\0\x01\x02\n", 8), "line 1: not the header"},
      {"text without header", "Sounds=1\n", "line 1: not the header"},
      {"other header", "# velmora preferences v2\nSounds=1\n", "line 1: not the header"},
      {"empty file", "", "empty file"},
      {"non-integer value", h + "Sounds=abc\n", "line 2: value is not an integer"},
      {"value with trailing junk", h + "Sounds=1x\n", "line 2: value is not an integer"},
      {"empty value", h + "Sounds=\n", "line 2: value is not an integer"},
      {"plus sign", h + "Sounds=+1\n", "line 2: value is not an integer"},
      {"space before value", h + "Sounds= 1\n", "line 2: value is not an integer"},
      {"too large", h + "Sounds=99999999999\n", "line 2: value out of range"},
      {"too small", h + "Sounds=-2147483649\n", "line 2: value out of range"},
      {"empty key", h + "=5\n", "line 2: bad key name"},
      {"bad key characters", h + "Sou nds=1\n", "line 2: bad key name"},
      {"no equals sign", h + "Sounds 1\n", "line 2: no '='"},
      {"blank line", h + "Sounds=1\n\n", "line 3: no '='"},
      {"carriage returns", "# velmora preferences v1\r\nSounds=1\r\n", "line 1: not the header"},
      {"duplicate key", h + "Sounds=1\nNotif=0\nSounds=0\n", "line 4: duplicate key"},
      {"truncated last line", h + "Sounds=1\nGlobalTime=12", "no newline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    WriteRaw(path_, c.bytes);
    FilePrefStore store = Open();

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(fs::exists(path_));
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadRaw(aside[0]), c.bytes);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(aside[0].string()), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(c.reason), std::string::npos) << log_[0];

    store.SetInt("Sounds", 0);  // the game goes on and writes a fresh file
    EXPECT_EQ(ReadRaw(path_), h + "Sounds=0\n");
    fs::remove(aside[0]);
  }
}

TEST_F(FilePrefStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierAsideFile) {
  WriteRaw(path_, "first junk\n");
  Open();
  WriteRaw(path_, "second junk\n");
  Open();
  std::vector<std::string> contents;
  for (const fs::path& aside : AsideFiles()) contents.push_back(ReadRaw(aside));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first junk\n", "second junk\n"}));
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(FilePrefStoreTest, UnreadablePathIsMovedAsideAndLogged) {
  fs::create_directory(path_);  // reading a directory fails
  FilePrefStore store = Open();
  EXPECT_TRUE(store.Entries().empty());
  ASSERT_EQ(AsideFiles().size(), 1u);
  EXPECT_TRUE(fs::is_directory(AsideFiles()[0]));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
}

TEST_F(FilePrefStoreTest, MissingDirectoriesAreCreatedPrivate) {
  const fs::path nested = dir_ / "a" / "b" / "prefs.txt";
  FilePrefStore store = Open(nested.string());
  store.SetInt("CurrLevel", 4);
  EXPECT_EQ(Open(nested.string()).GetInt("CurrLevel"), 4);
  for (const fs::path& made : {dir_ / "a", dir_ / "a" / "b"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(FilePrefStoreTest, FailedWriteIsLoggedOnceAndTheValueKept) {
  WriteRaw((dir_ / "blocker").string(), "");  // a file where the directory should be
  FilePrefStore store = Open((dir_ / "blocker" / "prefs.txt").string());
  store.SetInt("GlobalTime", 1);
  store.SetInt("GlobalTime", 2);
  store.SetInt("GlobalTime", 3);
  EXPECT_EQ(store.GetInt("GlobalTime"), 3);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find((dir_ / "blocker").string()), std::string::npos) << log_[0];
}

TEST(FilePrefStoreDefaultPathTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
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
    store.SetIntLater("GlobalTime", 6);  // unchanged
    store.SetIntLater("GlobalTime", 7);
  }
  EXPECT_EQ(ReadRaw(path_), std::string(kHeader) + "GlobalTime=7\nSounds=1\n") << "the store's end flushes";
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace velmora
