#pragma once
// PNG files of raster images, for screenshots and the tests that check them.

#include <string>

#include "platform/raster/Raster.h"

namespace velmora {

// Writes img as an 8-bit RGBA PNG, through files::Replace: a reader never sees
// half a file, and nothing but a regular file (or a link to one) is replaced.
bool WritePng(const std::string& path, const RasterImage& img, std::string* error = nullptr);

// Reads a PNG as 8-bit RGBA, checking every chunk's CRC. On failure returns
// false and leaves out unchanged.
bool ReadPng(const std::string& path, RasterImage& out, std::string* error = nullptr);

}  // namespace velmora
