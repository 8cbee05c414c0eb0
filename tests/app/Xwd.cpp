/*
 * Decodes a window dump held in memory into 0xRRGGBB pixels. ReadXwd turns the header into 25
 * words with BigEndian, refuses kinds it can't decode, checks that the rows fit in the bytes, and
 * then builds each pixel and scales its three channels with Channel. A refusal sets error and
 * returns nothing; a success leaves error as it was.
 */
#include "tests/app/Xwd.h"

#include <bit>

namespace velmora::apptest {

namespace {

// Header fields, in file order; the header is written most significant byte first.
enum Field {
  kHeaderSize,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kWidth,
  kHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kColorCount,
  // Set by hand because the names above stop at index 19; the header has five more words, so it
  // takes 100 bytes at least.
  kFieldCount = 25
};
constexpr uint32_t kVersion = 7;
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kTrueColor = 4;
constexpr uint32_t kDirectColor = 5;
constexpr size_t kColorEntrySize = 12;

uint32_t BigEndian(const unsigned char* p) {
  // The casts come before the shifts because a byte promotes to signed int, where a high byte of
  // 0x80 or more would reach the sign bit.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The masked channel of a pixel scaled to 0..255.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask would give a shift of 32 and a division by zero below.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  // With mask 0xF800 and pixel 0x8000, shift is 11, max is 31, and 16 * 255 / 31 gives 131.
  return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace

std::optional<XwdImage> ReadXwd(const std::string& bytes, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kFieldCount * 4) {
    error = "shorter than an XWD header";
    return std::nullopt;
  }
  uint32_t h[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) h[i] = BigEndian(data + 4 * i);
  if (h[kFileVersion] != kVersion || h[kPixmapFormat] != kZPixmap ||
      (h[kVisualClass] != kTrueColor && h[kVisualClass] != kDirectColor)) {
    error = "not a true- or direct-colour ZPixmap XWD file of version 7 (version " + std::to_string(h[kFileVersion]) +
            ", format " + std::to_string(h[kPixmapFormat]) + ", visual class " + std::to_string(h[kVisualClass]) + ")";
    return std::nullopt;
  }
  const uint32_t bpp = h[kBitsPerPixel];
  if (bpp != 24 && bpp != 32) {
    error = "bits per pixel " + std::to_string(bpp);
    return std::nullopt;
  }
  XwdImage image;
  image.width = int(h[kWidth]);
  image.height = int(h[kHeight]);
  // The colour table sits between header and pixels even for true colour: a 104-byte header and
  // 256 entries put the pixels at 3176.
  const size_t start = size_t(h[kHeaderSize]) + size_t(h[kColorCount]) * kColorEntrySize;
  const size_t line = h[kBytesPerLine];
  // A row may be longer than its pixels need, because rows can be padded; that is why rows are
  // stepped by line and not by width.
  if (line < size_t(image.width) * bpp / 8 || start + line * size_t(image.height) > bytes.size()) {
    error = "the pixels run past the end of the file";
    return std::nullopt;
  }
  const bool msbFirst = h[kByteOrder] == 1;
  const size_t step = bpp / 8;
  image.pixels.reserve(size_t(image.width) * size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* row = data + start + line * size_t(y);
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = row + step * size_t(x);
      uint32_t v = 0;
      // Bytes 11 22 33 (hex) become 0x112233 when the most significant comes first, else 0x332211.
      for (size_t b = 0; b < step; ++b) v |= uint32_t(p[msbFirst ? b : step - 1 - b]) << (8 * (step - 1 - b));
      image.pixels.push_back(Channel(v, h[kRedMask]) << 16 | Channel(v, h[kGreenMask]) << 8 | Channel(v, h[kBlueMask]));
    }
  }
  return image;
}

}  // namespace velmora::apptest
