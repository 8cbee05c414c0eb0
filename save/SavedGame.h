#pragma once
// The game in progress as saved: the rules core's table (in deck card
// indices) with what the running game keeps besides it: the deal order, the
// clock, the run's level, score, shuffles and gifts, and the undo snapshots.
//
// The text: the line "velmora saved game 1", then one line per field, a name
// and whole numbers separated by single spaces, and the line "end". A text of
// another version, or one that does not describe a table the game can show,
// is refused with the reason.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/Table.h"

namespace velmora {

struct SavedSnapshot {
  std::array<int, rules::kPyramidSlots> empty{};  // 1: the slot was empty
  std::vector<int> list;                          // the stock-and-waste list, by deal position
  bool operator==(const SavedSnapshot&) const = default;
};

struct SavedGame {
  static constexpr int kVersion = 1;
  std::vector<int> deal;  // deck card index of each deal position (52)
  rules::Table table;     // slots, list, top, rows, score, moves (no removal history)
  int clock = 0;          // seconds on the game's clock
  int level = 1;          // the run: level, score carried, shuffles and gifts left
  int runScore = 0;
  int shuffles = 3;
  int gifts = 3;
  std::vector<SavedSnapshot> undo;
  bool operator==(const SavedGame&) const = default;
};

std::string SerializeSavedGame(const SavedGame& game);
// The game the text describes, or nothing with why set.
std::optional<SavedGame> ParseSavedGame(std::string_view text, std::string& why);

}  // namespace velmora
