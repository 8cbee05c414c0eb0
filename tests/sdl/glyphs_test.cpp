/*
 * Renders text through the SDL glyph source and checks the coverage it returns, first directly and
 * then as the text backend of the rasterizer. The fixture makes a new source for each test, and a
 * failed creation ends the test before its body runs. The tests compare sizes and sums instead of
 * exact bytes, which leaves room for small differences in how the letters are drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/raster/Raster.h"
#include "platform/sdl/SdlGlyphSource.h"

namespace velmora {
namespace {

long TotalCoverage(const GlyphRun& run) { return std::accumulate(run.coverage.begin(), run.coverage.end(), 0L); }

class SdlGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    glyphs_ = SdlGlyphSource::Create(&error);
    ASSERT_NE(glyphs_, nullptr) << error;
  }
  std::unique_ptr<SdlGlyphSource> glyphs_;
};

TEST_F(SdlGlyphs, RendersALetterAsCoverageAboveTheBaseline) {
  GlyphRun run = glyphs_->Render("A", 32, false);
  ASSERT_GT(run.width, 0);
  ASSERT_GT(run.height, 0);
  ASSERT_EQ(run.coverage.size(), static_cast<size_t>(run.width) * run.height);
  EXPECT_GT(*std::max_element(run.coverage.begin(), run.coverage.end()), 200);
  EXPECT_GT(run.baseline, run.height / 2);
  EXPECT_LE(run.baseline, run.height);
  // "A" stands on the baseline: ink in the row just above it, none well below.
  long above = 0, below = 0;
  for (int x = 0; x < run.width; ++x) {
    above += run.coverage[static_cast<size_t>(run.baseline - 1) * run.width + x];
    // Rows count down from the top, so baseline + 2 lies under the baseline; a run too short to
    // have that row adds nothing.
    if (run.baseline + 2 < run.height) below += run.coverage[static_cast<size_t>(run.baseline + 2) * run.width + x];
  }
  EXPECT_GT(above, 0);
  EXPECT_EQ(below, 0);
}

TEST_F(SdlGlyphs, SizeAndWeightChangeTheRun) {
  GlyphRun small = glyphs_->Render("Ace", 12, false);
  GlyphRun large = glyphs_->Render("Ace", 48, false);
  GlyphRun bold = glyphs_->Render("Ace", 48, true);
  EXPECT_GT(large.height, 3 * small.height);
  EXPECT_GT(large.width, 3 * small.width);
  EXPECT_GT(TotalCoverage(bold), TotalCoverage(large) * 11 / 10);
  EXPECT_EQ(glyphs_->Render("", 20, false).width, 0);
  // The same request twice gives the same run.
  EXPECT_EQ(glyphs_->Render("Ace", 48, true).coverage, bold.coverage);
}

TEST_F(SdlGlyphs, DrawsTheTextOfPictures) {
  PictureBuilder builder("label", 60, 30);
  builder.Text("K", {30, 24}, 20, Rgb(0, 0, 0), true);
  RasterImage img = Rasterize(*builder.Build(), 60, 30, glyphs_.get());
  long ink = 0;
  // Adds up the alpha bytes only, starting at index 3; the bound equals twenty fully opaque
  // pixels.
  for (size_t i = 3; i < img.rgba.size(); i += 4) ink += img.rgba[i];
  EXPECT_GT(ink, 255 * 20);
}

}  // namespace
}  // namespace velmora
