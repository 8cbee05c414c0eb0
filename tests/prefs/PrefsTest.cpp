/*
 * Checks the typed preference layer on top of a store kept in memory, with no file involved. Prefs
 * turns a key into its stored name and supplies the table default when the store has no value;
 * toggles and counters build on that read and write the result back. The tests therefore look at
 * both sides: what Prefs returns and what the store holds under the name.
 */
#include "prefs/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "prefs/MemoryPrefStore.h"

namespace velmora {
namespace {

TEST(PrefsTest, GetReadsTheStoredValueOrTheTableDefault) {
  MemoryPrefStore store;
  Prefs prefs(store);
  for (const KeyInfo& info : AllKeys()) {
    EXPECT_EQ(prefs.Get(info.key), info.defaultValue) << info.name;
    // A default given by the caller goes before the one in the table. 77 is not the default of any
    // key, so a mix-up would show.
    EXPECT_EQ(prefs.Get(info.key, 77), 77) << info.name;
    EXPECT_FALSE(prefs.Has(info.key)) << info.name;
  }
  store.SetInt("ShuffleCount", 0);
  store.SetInt("BackgroundInFocus", -4);
  // A stored 0 is a value, not an absence: it must win over the table's 3 and over the caller's 9.
  EXPECT_EQ(prefs.Get(Key::ShuffleCount), 0);
  EXPECT_EQ(prefs.Get(Key::ShuffleCount, 9), 0);
  EXPECT_TRUE(prefs.Has(Key::ShuffleCount));
  EXPECT_EQ(prefs.Get(Key::BackgroundInFocus), -4);
  EXPECT_FALSE(prefs.Has(Key::PresentCount));
}

TEST(PrefsTest, SetStoresUnderTheKeyName) {
  MemoryPrefStore store;
  Prefs prefs(store);
  prefs.Set(Key::BackgroundInFocus, 2);
  prefs.Set(Key::IsFirstTimeGPGS, 1);
  const std::vector<std::pair<std::string, int32_t>> expected = {{"BackgroundInFocus", 2},
                                                                 {"IsFirstTimeGPGS", 1}};
  EXPECT_EQ(store.Entries(), expected);
  EXPECT_EQ(&prefs.Store(), &store);
}

// Any value but 1 turns into 1, so a stored 2 or -1 becomes 1 and not 0. An absent key is read
// through its default first: Sounds, default 1, goes to 0.
TEST(PrefsTest, ToggleStoresZeroOnlyAfterExactlyOne) {
  struct Case {
    Key key;
    std::optional<int32_t> stored;
    int32_t expected;
  };
  const Case cases[] = {
      {Key::Notif, 1, 0},         {Key::Notif, 0, 1},        {Key::Sounds, 2, 1},
      {Key::Sounds, -1, 1},       {Key::Sounds, std::nullopt, 0},  // absent reads its default 1
      {Key::AutoMove, std::nullopt, 1},                              // absent reads its default 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KeyName(c.key)) + " stored " + (c.stored ? std::to_string(*c.stored) : "absent"));
    MemoryPrefStore store;
    Prefs prefs(store);
    if (c.stored) prefs.Set(c.key, *c.stored);
    EXPECT_EQ(prefs.Toggle(c.key), c.expected);
    // -99 is not an expected result of any case, so getting it back means that nothing was stored.
    EXPECT_EQ(store.GetInt(KeyName(c.key), -99), c.expected);
  }
}

TEST(PrefsTest, StartRunPutsTheRunBackAndLeavesTheRecords) {
  MemoryPrefStore store;
  store.SetInt("CurrScore", 900);
  store.SetInt("CurrLevel", 7);
  store.SetInt("PresentCount", 0);
  store.SetInt("ShuffleCount", 1);
  store.SetInt("BestLevel", 7);
  store.SetInt("TotalPlayed", 12);
  // The temporary Prefs writes to the store it was given, so the results can be read from the
  // store after it is gone.
  Prefs(store).StartRun();
  EXPECT_EQ(store.GetInt("CurrScore", -1), 0);
  EXPECT_EQ(store.GetInt("CurrLevel", -1), 1);
  EXPECT_EQ(store.GetInt("PresentCount", -1), 3);
  EXPECT_EQ(store.GetInt("ShuffleCount", -1), 3);
  EXPECT_EQ(store.GetInt("BestLevel", -1), 7);
  EXPECT_EQ(store.GetInt("TotalPlayed", -1), 12);
}

TEST(PrefsTest, AddCountsFromTheStoredValueOrTheTableDefault) {
  struct Case {
    Key key;
    std::optional<int32_t> stored;
    int32_t delta;
    int32_t expected;
  };
  // With nothing stored, counting starts at the default: ShuffleCount begins at 3, so -1 gives 2,
  // and CurrLevel begins at 1, so +1 gives 2.
  const Case cases[] = {
      {Key::TotalPlayed, std::nullopt, 1, 1},  {Key::ShuffleCount, std::nullopt, -1, 2},
      {Key::CurrLevel, std::nullopt, 1, 2},    {Key::GlobalTime, 41, 1, 42},
      {Key::PresentCount, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    MemoryPrefStore store;
    Prefs prefs(store);
    if (c.stored) prefs.Set(c.key, *c.stored);
    EXPECT_EQ(prefs.Add(c.key, c.delta), c.expected);
    EXPECT_EQ(store.GetInt(KeyName(c.key), -99), c.expected);
  }
}

TEST(PrefsTest, CountersStopAtTheLimitsInsteadOfWrapping) {
  struct Case {
    Key key;
    int32_t stored;
    int32_t delta;
    int32_t expected;
  };
  // The sum has to be formed without overflowing int32_t, then held to its range: INT32_MIN + 1 -
  // 5 lies below the range and gives INT32_MIN. The last case must not be clamped, as INT32_MAX +
  // INT32_MIN is exactly -1.
  const Case cases[] = {
      {Key::GlobalTime, INT32_MAX, 1, INT32_MAX},     {Key::TotalPlayed, INT32_MAX - 1, 1, INT32_MAX},
      {Key::TotalWins, INT32_MAX, INT32_MAX, INT32_MAX}, {Key::ShuffleCount, INT32_MIN, -1, INT32_MIN},
      {Key::CurrLevel, INT32_MIN + 1, -5, INT32_MIN},  {Key::CurrLevel, INT32_MAX, INT32_MIN, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    MemoryPrefStore store;
    Prefs prefs(store);
    prefs.Set(c.key, c.stored);
    EXPECT_EQ(prefs.Add(c.key, c.delta), c.expected);
    EXPECT_EQ(store.GetInt(KeyName(c.key), -99), c.expected);
    // Add has left its result in the store, so the starting value is put back before AddLater is
    // tried with the same delta.
    prefs.Set(c.key, c.stored);
    EXPECT_EQ(prefs.AddLater(c.key, c.delta), c.expected);
    EXPECT_EQ(store.GetInt(KeyName(c.key), -99), c.expected);
  }
}

TEST(MemoryPrefStoreTest, CountsOnlyWritesThatChangeSomething) {
  MemoryPrefStore store;
  store.SetInt("Orient", 0);  // a new key is a change even when it holds the default
  store.SetInt("Orient", 0);
  store.SetInt("Orient", 1);
  store.SetInt("Orient", 1);
  store.SetInt("GlobalTime", 5);
  // The three are Orient appearing with 0, Orient changing to 1, and GlobalTime appearing; the two
  // repeated calls do not count.
  EXPECT_EQ(store.WriteCount(), 3);
  EXPECT_TRUE(store.HasKey("Orient"));
  EXPECT_FALSE(store.HasKey("orient"));
  EXPECT_EQ(store.GetInt("Orient"), 1);
  EXPECT_EQ(store.GetInt("Missing"), 0);
  EXPECT_EQ(store.GetInt("Missing", 8), 8);
  const std::vector<std::pair<std::string, int32_t>> expected = {{"GlobalTime", 5}, {"Orient", 1}};
  EXPECT_EQ(store.Entries(), expected);
}

}  // namespace
}  // namespace velmora
