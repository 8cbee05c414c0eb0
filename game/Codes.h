#pragma once
// The named codes the table's handlers pass as ints: which panel to show,
// which panel a close button or the back key closes, which bottom-bar
// button was pressed, and what a pairing attempt came to. The handlers keep
// their int parameters (buttons are wired with plain numbers); Code() turns
// a name into its number.

#include <type_traits>

namespace velmora {

// ShowMenu / ShowPanelCode.
enum class PanelCode : int { HowTo = 0, Confirm = 1, Settings = 2, Stats = 3, Help = 4, Rate = 5, Win = 6 };

// The game panel's close dispatcher (the close buttons and the back key).
enum class CloseCode : int { Help = 0, Confirm = 1, Settings = 2, HowTo = 4, Win = 5, Rate = 6, Stats = 7 };

// The bottom bar: the panel buttons open PanelCode of the same number.
enum class ButtonCode : int { HowTo = 0, Confirm = 1, Settings = 2, Stats = 3, Help = 4, Undo = 5 };

// What a pairing attempt came to (ResetSelectedCards).
enum class PairResult : int {
  NotAPair = 0,  // the selection goes; the card goes back to its place
  Removed = 1,   // the card (and its partner) leave the table
  Kept = 2,      // the card stays selected where it is
};

template <typename E>
constexpr int Code(E e) {
  static_assert(std::is_enum_v<E>);
  return static_cast<int>(e);
}

}  // namespace velmora
