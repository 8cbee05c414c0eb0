#pragma once
// Reads the X window dump format that `xwd` writes (true or direct colour,
// 24 or 32 bits per pixel), enough to tell whether a window shows a picture.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::apptest {

struct XwdImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row from the top
};

// The image in bytes, or nothing with error set.
std::optional<XwdImage> ReadXwd(const std::string& bytes, std::string& error);

}  // namespace velmora::apptest
