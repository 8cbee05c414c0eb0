#pragma once
// One undo snapshot: which pyramid slots are empty and the order of the
// stock-and-waste list.

#include <array>
#include <vector>

namespace velmora {

class UndoDataScript {
 public:
  // Snapshot of the live table (slot records 0..27, then closeDeckArray).
  UndoDataScript();
  std::vector<bool> bottomArr;  // 28 entries
  std::vector<int> freeArr;
};

}  // namespace velmora
