/*
 * Converts between 8-bit RGBA images and PNG files with libspng, working through memory in both
 * directions. Writing encodes the whole picture before files::Replace gets it, and reading loads
 * the whole file before decoding. Each libspng step is checked in turn, and the first failure ends
 * the call with false and a message if the caller asked for one.
 */
#include "platform/raster/Png.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/files/SafeFile.h"

namespace velmora {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr uint32_t kMaxSide = uint32_t{1} << 16;
// 16384 x 16384 pixels is exactly this limit and takes 1 GiB as RGBA.
constexpr size_t kMaxPixels = size_t{1} << 28;
// A PNG of the largest picture read is far smaller than this.
constexpr size_t kMaxFileBytes = size_t{1} << 30;

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

struct CtxFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

std::string Why(int code) { return spng_strerror(code); }

}  // namespace

bool WritePng(const std::string& path, const RasterImage& img, std::string* error) {
  // The width is widened to size_t before multiplying, so large sizes don't overflow int; 100 x 50
  // needs 20000 bytes.
  if (img.width <= 0 || img.height <= 0 ||
      img.rgba.size() != static_cast<size_t>(img.width) * img.height * kBytesPerPixel)
    return Fail(error, "image has no pixels or a wrong buffer size");
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Fail(error, "out of memory for the PNG encoder");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Zeroed, so the interlace method stays 0: not interlaced.
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(img.width);
  ihdr.height = static_cast<uint32_t>(img.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (int e = spng_set_ihdr(ctx.get(), &ihdr)) return Fail(error, "PNG header: " + Why(e));
  // SPNG_FMT_PNG says the pixels are already laid out as the header describes; FINALIZE writes the
  // closing chunk.
  if (int e = spng_encode_image(ctx.get(), img.rgba.data(), img.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
    return Fail(error, "PNG encoding: " + Why(e));
  size_t size = 0;
  int e = 0;
  // libspng passes ownership of the buffer to the caller, so it is released with free and not with
  // the context.
  std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(ctx.get(), &size, &e), &std::free);
  if (!png) return Fail(error, "PNG encoding: " + Why(e));
  const std::string why = files::Replace(path, std::string_view(static_cast<const char*>(png.get()), size));
  if (!why.empty()) return Fail(error, why);
  return true;
}

bool ReadPng(const std::string& path, RasterImage& out, std::string* error) {
  const files::ReadResult file = files::ReadRegular(path, kMaxFileBytes);
  if (file.tooLarge) return Fail(error, path + " is too large for a picture");
  if (!file.contents) return Fail(error, "cannot open " + path + (file.error.empty() ? "" : ": " + file.error));
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) return Fail(error, "out of memory for the PNG decoder");
  // Set before the header is read, so that a larger side fails in spng_get_ihdr.
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  // The context reads from this memory without copying it, so file must outlive ctx.
  spng_set_png_buffer(ctx.get(), file.contents->data(), file.contents->size());
  spng_ihdr ihdr{};
  if (int e = spng_get_ihdr(ctx.get(), &ihdr)) return Fail(error, path + " is not a PNG picture: " + Why(e));
  // The side limits alone would still let through 65536 x 65536, which is 2^32 pixels.
  if (size_t(ihdr.width) * ihdr.height > kMaxPixels) return Fail(error, path + ": bad image size");
  size_t size = 0;
  // The size is for the RGBA8 output, whatever colour type the file stores.
  if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return Fail(error, path + ": " + Why(e));
  RasterImage img;
  img.rgba.resize(size);
  if (int e = spng_decode_image(ctx.get(), img.rgba.data(), size, SPNG_FMT_RGBA8, 0))
    return Fail(error, path + ": bad image data: " + Why(e));
  // The chunks after the pixels, read to the end: so the last data chunk's CRC is checked too.
  if (int e = spng_decode_chunks(ctx.get())) return Fail(error, path + ": " + Why(e));
  // Both sides are at most 65536 here, so they fit an int.
  img.width = static_cast<int>(ihdr.width);
  img.height = static_cast<int>(ihdr.height);
  // out is assigned only once every step has succeeded, which keeps it unchanged on failure.
  out = std::move(img);
  return true;
}

}  // namespace velmora
