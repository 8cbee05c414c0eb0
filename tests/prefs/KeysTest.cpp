/*
 * Compares the table of preference keys with a second list written out by hand, then checks the
 * lookups in both directions. A renamed, reordered or missing key, or a changed default, fails
 * here before it can misread saved data.
 */
#include "prefs/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// The stored names and reader defaults are the contract with saved data.
TEST(KeysTest, TableHoldsEveryKeyWithItsExactNameAndDefaultInEnumOrder) {
  // Position matters: entry i must belong to the key whose enum value is i. A new key therefore
  // goes in the same place in the enum, the table and this list.
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"FirstTime", 1},     {"TotalPlayed", 0},      {"TotalWins", 0},       {"BestScore", 0},
      {"LeastMoves", 0},    {"BestTime", 0},         {"GlobalTime", 0},      {"BestLevel", 1},
      {"CurrLevel", 1},     {"CurrScore", 0},        {"ShuffleCount", 3},    {"PresentCount", 3},
      {"RateDone", 0},      {"Sounds", 1},           {"BgMusic", 0},         {"Notif", 1},
      {"AutoMove", 0},      {"CardFace", 0},         {"CardBack", 0},        {"BackgroundInFocus", 0},
      {"Orient", 0},        {"LeftHand", 0},         {"IsFirstTimeGPGS", 0}, {"WindowX", 0},
      {"WindowY", 0},       {"WindowWidth", 0},      {"WindowHeight", 0},    {"WindowFullScreen", 0},
      {"WinnableOnly", 0},
  };
  const auto keys = AllKeys();
  // Fatal, because the loop below uses one index for both lists and would run past the end of the
  // shorter one.
  ASSERT_EQ(keys.size(), expected.size());
  ASSERT_EQ(kKeyCount, expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(static_cast<std::size_t>(keys[i].key), i);
    EXPECT_EQ(keys[i].name, expected[i].first);
    EXPECT_EQ(keys[i].defaultValue, expected[i].second);
    EXPECT_EQ(KeyName(keys[i].key), expected[i].first);
    EXPECT_EQ(KeyFromName(expected[i].first), keys[i].key);
  }
}

TEST(KeysTest, KeyFromNameMatchesOnlyExactNames) {
  // Near misses of "Sounds" in case, spacing and length, and with a value attached. A lookup that
  // trimmed, ignored case or matched a prefix would accept one of them.
  for (const char* name : {"", "sounds", "SOUNDS", "Sounds ", " Sounds", "Sound", "SoundsX", "Sounds=1"}) {
    EXPECT_EQ(KeyFromName(name), std::nullopt) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace velmora
