#pragma once
// One press at a time on a panel: the first press takes the guard, and the
// panel's buttons answer again once whatever that press started frees it.

namespace velmora {

// Takes the guard: true, and closed behind it, when it was open.
inline bool TakePress(bool& canPress) {
  if (!canPress) return false;
  canPress = false;
  return true;
}

}  // namespace velmora
