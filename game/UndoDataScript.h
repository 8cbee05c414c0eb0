#pragma once
// One undo snapshot: which pyramid slots are empty and the order of the
// stock-and-waste list.

#include <array>
#include <vector>

namespace velmora {

class MasterScript;

class UndoDataScript {
 public:
  // Empty; a loaded save fills it in.
  UndoDataScript() = default;
  // Snapshot of the given table (slot records 0..27, then closeDeckArray).
  explicit UndoDataScript(const MasterScript* master);
  std::vector<bool> bottomArr;  // 28 entries
  std::vector<int> freeArr;
};

}  // namespace velmora
