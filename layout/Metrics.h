#pragma once
// The layout's shared numbers, in canvas units. The canvas is kCanvasWidth x
// kCanvasHeight in portrait and the other way round in landscape; the art is
// drawn to the same units.

namespace velmora::metrics {

// The portrait canvas; landscape swaps the two.
inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

inline constexpr float kCardWidth = 90;
inline constexpr float kCardHeight = 126;
// Cards of a pyramid row stand kCardStep apart and rows kRowStep apart.
inline constexpr float kCardStep = 100;
inline constexpr float kRowStep = 60;
// In landscape the pyramid's middle stands this far from the canvas's centre,
// to the left, or to the right for a left-handed player.
inline constexpr float kPyramidOffsetLandscape = 180;

// The status bar: two rows in portrait, one thin row in landscape.
inline constexpr float kStatusBarHeight = 132;
inline constexpr float kStatusBarHeightLandscape = 58;
// The row flash's height on the table before it moves over a cleared row.
inline constexpr float kRowFlashY = 210;
inline constexpr float kRowFlashYLandscape = 60;

// The bottom bar: the canvas's width in portrait, this wide in landscape.
inline constexpr float kBottomBarHeight = 89;
inline constexpr float kBottomBarWidthLandscape = kCanvasWidth;
inline constexpr float kTableButtonSize = 96;

}  // namespace velmora::metrics
