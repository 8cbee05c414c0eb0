#include "platform/raster/Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/files/SafeFile.h"

namespace velmora {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kBytesPerPixel = 4;
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// The filtered byte of filter `type` for x given its left (a), up (b) and
// up-left (c) neighbours.
uint8_t Filtered(int type, uint8_t x, uint8_t a, uint8_t b, uint8_t c) {
  switch (type) {
    case 1: return static_cast<uint8_t>(x - a);
    case 2: return static_cast<uint8_t>(x - b);
    case 3: return static_cast<uint8_t>(x - (a + b) / 2);
    case 4: return static_cast<uint8_t>(x - Paeth(a, b, c));
    default: return x;
  }
}

uint8_t Unfiltered(int type, uint8_t f, uint8_t a, uint8_t b, uint8_t c) {
  switch (type) {
    case 1: return static_cast<uint8_t>(f + a);
    case 2: return static_cast<uint8_t>(f + b);
    case 3: return static_cast<uint8_t>(f + (a + b) / 2);
    case 4: return static_cast<uint8_t>(f + Paeth(a, b, c));
    default: return f;
  }
}

// Filters every row with whichever of the five filters gives the smallest
// sum of absolute signed bytes, the usual predictor of good compression.
std::vector<uint8_t> FilterRows(const RasterImage& img) {
  size_t stride = static_cast<size_t>(img.width) * kBytesPerPixel;
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * img.height);
  std::vector<uint8_t> zero(stride, 0), best, trial(stride);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.rgba.data() + stride * y;
    const uint8_t* up = y > 0 ? row - stride : zero.data();
    long bestCost = -1;
    int bestType = 0;
    for (int type = 0; type <= 4; ++type) {
      long cost = 0;
      for (size_t i = 0; i < stride; ++i) {
        uint8_t a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
        uint8_t c = i >= kBytesPerPixel ? up[i - kBytesPerPixel] : 0;
        trial[i] = Filtered(type, row[i], a, up[i], c);
        cost += std::abs(static_cast<int8_t>(trial[i]));
      }
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        bestType = type;
        best = trial;
      }
    }
    out.push_back(static_cast<uint8_t>(bestType));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

bool Unfilter(std::vector<uint8_t>& data, int width, int height, std::vector<uint8_t>& pixels,
              std::string* error) {
  size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
  pixels.assign(stride * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = data.data() + (stride + 1) * y;
    int type = in[0];
    if (type > 4) return Fail(error, "bad PNG filter type");
    ++in;
    uint8_t* row = pixels.data() + stride * y;
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      uint8_t a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
      uint8_t b = up ? up[i] : 0;
      uint8_t c = up && i >= kBytesPerPixel ? up[i - kBytesPerPixel] : 0;
      row[i] = Unfiltered(type, in[i], a, b, c);
    }
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const RasterImage& img, std::string* error) {
  if (img.width <= 0 || img.height <= 0 ||
      img.rgba.size() != static_cast<size_t>(img.width) * img.height * kBytesPerPixel)
    return Fail(error, "image has no pixels or a wrong buffer size");
  std::vector<uint8_t> raw = FilterRows(img);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return Fail(error, "zlib compression failed");
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(img.width));
  PutU32(header, static_cast<uint32_t>(img.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

  std::vector<uint8_t> file(kSignature.begin(), kSignature.end());
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  const std::string why = files::Replace(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  if (!why.empty()) return Fail(error, why);
  return true;
}

bool ReadPng(const std::string& path, RasterImage& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + path);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
    return Fail(error, path + " is not a PNG file");

  int width = 0, height = 0;
  std::vector<uint8_t> packed;
  bool ended = false;
  for (size_t pos = kSignature.size(); !ended;) {
    if (file.size() - pos < 12) return Fail(error, path + ": truncated chunk");
    uint32_t length = GetU32(&file[pos]);
    if (length > file.size() - pos - 12) return Fail(error, path + ": truncated chunk");
    const uint8_t* type = &file[pos + 4];
    const uint8_t* data = type + 4;
    uint32_t crc = GetU32(data + length);
    if (crc32(0L, type, static_cast<uInt>(length + 4)) != crc) return Fail(error, path + ": bad chunk CRC");
    std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR") {
      if (length != 13) return Fail(error, path + ": bad header");
      width = static_cast<int>(GetU32(data));
      height = static_cast<int>(GetU32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return Fail(error, path + ": only 8-bit RGBA non-interlaced PNG is read");
      if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
        return Fail(error, path + ": bad image size");
    } else if (name == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    } else if (name == "IEND") {
      ended = true;
    }
    pos += 12 + length;
  }
  if (width == 0) return Fail(error, path + ": no header");

  uLongf rawSize = static_cast<uLongf>((static_cast<size_t>(width) * kBytesPerPixel + 1) * height);
  std::vector<uint8_t> raw(rawSize);
  uLongf got = rawSize;
  if (uncompress(raw.data(), &got, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || got != rawSize)
    return Fail(error, path + ": bad image data");
  RasterImage img;
  if (!Unfilter(raw, width, height, img.rgba, error)) return false;
  img.width = width;
  img.height = height;
  out = std::move(img);
  return true;
}

}  // namespace velmora
