#pragma once
// A frame's fills and copies done straight into 32-bit pixel memory, in
// bands of rows spread over a pool: what a software renderer would do one
// copy at a time on one thread. Pixels are words with alpha in the top byte
// and red, green, blue below it (the host's ARGB, or XRGB whose top byte is
// unused). A stretched copy takes the nearest source pixel, chosen from the
// destination pixel's own place, so bands meet without a seam.

#include <cstdint>
#include <vector>

#include "platform/Damage.h"
#include "platform/TaskPool.h"

namespace velmora {

// Pixel memory: width x height words, rows pitch bytes apart.
struct PixelPlane {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

struct ComposeStep {
  // Null: a fill of `to` with `fill`. Else the source, stretched over `to`.
  const PixelPlane* from = nullptr;
  // May reach past the target; only what lies on it is drawn.
  PixelRect to;
  uint32_t fill = 0;
  // A copy's colour and alpha modulation (255: none), and whether it blends
  // over what is there (source over, straight alpha) or replaces it.
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool blend = true;
  // How an untinted blend rounds. Divided (false): each term divided by
  // 255, as a generic blitter does. Shifted: each term divided by 256
  // instead and the top byte blended as alpha even on XRGB; a transparent
  // pixel leaves the target as it is, an opaque one is copied whole. That
  // is what a fast blitter for plain copies does.
  bool shifted = false;
};

// Does the steps in order into target. With targetAlpha the top byte is
// blended as alpha; without it a divided copy leaves it 0 (XRGB) wherever it
// lands. Steps before the last one that covers the whole target unblended
// are skipped.
void ComposeInBands(const std::vector<ComposeStep>& steps, const PixelPlane& target, bool targetAlpha, TaskPool* pool);

}  // namespace velmora
