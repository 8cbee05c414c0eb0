#pragma once
// PNG files of raster images, for screenshots and the tests that check them.

#include <string>

#include "platform/raster/Raster.h"

namespace velmora {

// Writes img as an 8-bit RGBA PNG. The file is written beside the target as
// "<path>.tmp" and renamed over it, so a reader never sees half a file.
bool WritePng(const std::string& path, const RasterImage& img, std::string* error = nullptr);

// Reads an 8-bit RGBA, non-interlaced PNG (what WritePng writes), checking
// every chunk's CRC. On failure returns false and leaves out unchanged.
bool ReadPng(const std::string& path, RasterImage& out, std::string* error = nullptr);

}  // namespace velmora
