#pragma once
// Sizes of the table's objects in canvas units (the canvas is 720 x 1280 in
// portrait and 1280 x 720 in landscape).

namespace velmora::metrics {

// Cards of a row stand 100 units apart and rows 60 units apart.
inline constexpr float kCardWidth = 90;
inline constexpr float kCardHeight = 126;
inline constexpr float kBottomBarHeight = 89;
inline constexpr float kTableButtonSize = 96;

}  // namespace velmora::metrics
