/*
 * Tests WritePng and ReadPng on real files in temporary folders. VariedImage supplies pixels for
 * round trips, while PutU32, PutChunk and Paeth assemble a PNG by hand, so the reader is also
 * checked against data the writer did not make. Other tests feed damaged files and unwritable
 * targets, and require that a failure reports an error and leaves the caller's image or the
 * existing file as it was.
 */
#include "platform/raster/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/PathKinds.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named after the process id and the test, so that test processes
// running at the same time do not share files. TearDown removes it with everything in it.
class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmora_png_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Smooth areas, noise, every alpha level and fully transparent pixels, so
// that the writer picks several of its filters.
RasterImage VariedImage(int w, int h) {
  RasterImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The generator advances for smooth pixels too, and wraps modulo 2^32. Noise is taken from
      // its upper bits, because the low bits of such a generator repeat after short periods.
      seed = seed * 1664525u + 1013904223u;
      bool noisy = x > w / 2;
      p[0] = static_cast<uint8_t>(noisy ? seed >> 24 : x * 3);
      p[1] = static_cast<uint8_t>(noisy ? seed >> 16 : y * 5);
      p[2] = static_cast<uint8_t>(x ^ y);
      // Alpha counts through the pixels, so an image needs at least 256 of them to show every
      // level. In the 37 x 23 image, pixel (34, 6) has alpha 0 but noisy colour, so the round trip
      // also requires that colour under full transparency survives.
      p[3] = static_cast<uint8_t>((x + y * w) % 256);
    }
  }
  return img;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PngFiles, RoundTripGivesIdenticalPixels) {
  for (auto [w, h] : {std::pair{1, 1}, {37, 23}, {170, 240}}) {
    RasterImage img = VariedImage(w, h);
    std::string path = PathOf("round.png");
    std::string error;
    ASSERT_TRUE(WritePng(path, img, &error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    RasterImage back;
    ASSERT_TRUE(ReadPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgba, img.rgba) << w << "x" << h;
  }
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, but the checksum covers type and data, so start is taken after
// the length is written. Copying exactly four characters leaves out the literal's terminating
// zero.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Ties go to a, then b, then c. The order is part of the format: a different one would make the
// reader's prediction differ from the one used here.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

TEST_F(PngFiles, ReadsEveryFilterType) {
  // Row y uses filter y % 5; the image data is split over two IDAT chunks.
  RasterImage img = VariedImage(9, 10);
  size_t stride = 9 * 4;
  std::vector<uint8_t> raw;
  for (int y = 0; y < img.height; ++y) {
    int type = y % 5;
    raw.push_back(static_cast<uint8_t>(type));
    const uint8_t* row = &img.rgba[stride * y];
    const uint8_t* above = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // The neighbours are the same channel of the pixel to the left, above, and above left, hence
      // the step of 4 bytes. Those outside the image count as 0.
      int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = i >= 4 && above ? above[i - 4] : 0;
      int predicted[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
      // Differences are stored modulo 256: 5 predicted as 250 gives -245, stored as 11, and the
      // reader's 11 + 250 wraps back to 5.
      raw.push_back(static_cast<uint8_t>(row[i] - predicted[type]));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes out as the length used, so the buffer is
  // cut to it afterwards.
  ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  packed.resize(packedSize);
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, 9);
  PutU32(header, 10);
  // Eight bits per channel, colour type 6 (RGBA), then default compression and filtering, and no
  // interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(file, "IHDR", header);
  PutChunk(file, "tEXt", {'a', 0, 'b'});  // an ancillary chunk to skip
  size_t half = packed.size() / 2;
  // The cut falls inside a single zlib stream, so the reader has to join the chunks' data before
  // or while inflating.
  PutChunk(file, "IDAT", {packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(half)});
  PutChunk(file, "IDAT", {packed.begin() + static_cast<std::ptrdiff_t>(half), packed.end()});
  PutChunk(file, "IEND", {});
  WriteBytes(PathOf("filters.png"), file);

  RasterImage back;
  std::string error;
  ASSERT_TRUE(ReadPng(PathOf("filters.png"), back, &error)) << error;
  EXPECT_EQ(back.rgba, img.rgba);
}

TEST_F(PngFiles, RejectsDamagedFilesAndKeepsTheOutput) {
  std::string good = PathOf("good.png");
  ASSERT_TRUE(WritePng(good, VariedImage(20, 20)));
  std::vector<uint8_t> bytes = ReadBytes(good);
  std::vector<uint8_t> flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x40;
  // IEND takes 12 bytes, so losing 20 also cuts 8 bytes off the chunk before it.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() - 20));
  std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"flipped", flipped}, {"truncated", truncated}, {"not a png", notPng}, {"empty", {}}};
  for (const Case& c : cases) {
    std::string path = PathOf("bad.png");
    WriteBytes(path, c.bytes);
    // The output starts with a known pixel, which must still be there after the failed read.
    RasterImage out{1, 1, {1, 2, 3, 4}};
    std::string error;
    EXPECT_FALSE(ReadPng(path, out, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(out.rgba, (std::vector<uint8_t>{1, 2, 3, 4})) << c.name;
  }
  RasterImage out;
  EXPECT_FALSE(ReadPng(PathOf("missing.png"), out));
}

TEST_F(PngFiles, WriteFailsCleanly) {
  std::string error;
  EXPECT_FALSE(WritePng(PathOf("no/such/dir/a.png"), VariedImage(2, 2), &error));
  EXPECT_FALSE(error.empty());
  // A 4 x 4 image needs 64 bytes, so 10 cannot match its size.
  RasterImage wrongSize{4, 4, std::vector<uint8_t>(10)};
  EXPECT_FALSE(WritePng(PathOf("b.png"), wrongSize, &error));
  EXPECT_FALSE(fs::exists(PathOf("b.png")));
  // A failed write leaves an existing file as it was.
  std::string kept = PathOf("kept.png");
  ASSERT_TRUE(WritePng(kept, VariedImage(3, 3)));
  std::vector<uint8_t> before = ReadBytes(kept);
  EXPECT_FALSE(WritePng(kept, wrongSize));
  EXPECT_EQ(ReadBytes(kept), before);
}

TEST(PngPaths, OnlyARegularFileOrALinkToOneIsReplaced) {
  const RasterImage img = VariedImage(5, 4);
  for (const testfiles::PathKind& kind : testfiles::PathKinds()) {
    SCOPED_TRACE(kind.what);
    testfiles::TempFolder folder;
    const fs::path path = testfiles::MakeKind(kind, folder.Path(), "shot.png", "an older picture\n");
    std::error_code ignored;
    // Whether the path is a link is noted before writing, since a replaced link could not be told
    // from a regular file afterwards.
    const bool wasLink = fs::is_symlink(path, ignored);
    const testfiles::Snapshot before = testfiles::TakeSnapshot(folder.Path());
    std::string error;
    bool written = false;
    {
      // Opening a FIFO for writing can block until a reader appears. The scope ends the watchdog
      // before the file is read back below.
      testfiles::FifoWatchdog watchdog(path);
      written = WritePng(path.string(), img, &error);
      EXPECT_FALSE(watchdog.Fired()) << "writing blocked";
    }
    EXPECT_EQ(testfiles::ReadText(folder.Path() / "victim"), testfiles::kVictimText);
    EXPECT_TRUE(testfiles::TemporaryFiles(folder.Path()).empty());
    if (kind.usable) {
      EXPECT_TRUE(written) << error;
      EXPECT_EQ(fs::is_symlink(path, ignored), wasLink) << "a link stays a link";
      RasterImage back;
      ASSERT_TRUE(ReadPng(path.string(), back, &error)) << error;
      EXPECT_EQ(back.rgba, img.rgba);
      continue;
    }
    EXPECT_FALSE(written);
    // For a refused kind, the whole folder must match its snapshot, and the message must name both
    // the path and the reason.
    EXPECT_EQ(testfiles::TakeSnapshot(folder.Path()), before) << "nothing at the path is moved or replaced";
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(kind.refusal), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace velmora
