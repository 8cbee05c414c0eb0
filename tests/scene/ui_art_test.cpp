/*
 * Checks the interface pictures in two ways: by their names, sizes and drawing operations, and by
 * rasterizing them without a glyph source and reading the pixels. The pixel tests look mostly at
 * alpha, to judge how much ink an icon has, whether a background is opaque, how one toggle state
 * covers the other and how strong a flash frame is. One test also uses card pictures to compare a
 * raster made in bands with one made whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/Raster.h"
#include "scene/CardArt.h"
#include "scene/UiArt.h"

namespace velmora {
namespace {

// The names are in the order the maker must return its pictures, and the one size applies to the
// whole family.
struct Family {
  const char* what;
  std::function<std::vector<PictureRef>()> make;
  std::vector<std::string> names;
  float width;
  float height;
};

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Taken from IconNames() itself, so the family test proves that MakeIcons() follows that list, not
// that the list is complete; the button glyph test checks the names needed.
std::vector<std::string> IconPictureNames() {
  std::vector<std::string> out;
  for (const std::string& n : IconNames()) out.push_back("icon/" + n);
  return out;
}

int CountPixels(const RasterImage& img, const std::function<bool(int alpha)>& keep) {
  int n = 0;
  // Pixels are four bytes, RGBA, so alpha sits at 3, 7, 11 and so on.
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += keep(img.rgba[i]) ? 1 : 0;
  return n;
}

TEST(UiArt, EveryFamilyHasItsNamesAndSizes) {
  const std::vector<Family> families = {
      {"backgrounds", MakeBackgrounds, Numbered("bg/", 4), 720, 1280},
      {"swatches", MakeBackgroundSwatches, Numbered("bgswatch/", 4), 110, 110},
      {"icons", MakeIcons, IconPictureNames(), 64, 64},
      {"flash", MakeRowFlashFrames, Numbered("flash/", 8), 720, 140},
      {"howto images", MakeHowToIllustrations, Numbered("howto/img", 5), 560, 420},
      {"howto captions", MakeHowToCaptions, Numbered("howto/txt", 5), 560, 180},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.what);
    std::vector<PictureRef> pictures = f.make();
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(pictures.size(), f.names.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
      ASSERT_TRUE(pictures[i]);
      EXPECT_EQ(pictures[i]->name, f.names[i]);
      EXPECT_EQ(pictures[i]->width, f.width);
      EXPECT_EQ(pictures[i]->height, f.height);
      EXPECT_FALSE(pictures[i]->ops.empty()) << f.names[i];
    }
  }
}

TEST(UiArt, IconSetHoldsEveryButtonGlyph) {
  const std::set<std::string> names(IconNames().begin(), IconNames().end());
  for (const char* needed : {"draw", "shuffle", "gift", "undo", "home", "newgame", "settings", "stats", "help",
                             "howto", "sound", "sound_on_mark", "notif", "notif_on_mark", "leaderboard", "restart",
                             "close", "star", "star_outline", "back", "next", "check"})
    EXPECT_TRUE(names.count(needed)) << needed;
  EXPECT_EQ(MakeIcon("no_such_icon"), nullptr);
}

TEST(UiArt, WidgetsHaveTheirNaturalSizes) {
  const struct {
    const char* name;
    float w, h;
  } widgets[] = {
      {"ui/button_round", 96, 96},  {"ui/button_pill", 320, 96}, {"ui/button_pill_secondary", 320, 96},
      {"ui/panel", 600, 800},       {"ui/dim", 720, 1280},       {"ui/topbar", 720, 84},
      {"ui/bottombar", 720, 89},    {"ui/toggle_on", 120, 64},   {"ui/toggle_off", 120, 64},
      {"ui/marker", 64, 64},        {"ui/marker_ring", 130, 130}, {"ui/badge", 44, 44},
      {"ui/star_on", 96, 96},       {"ui/star_off", 96, 96},     {"ui/logo", 560, 260},
      {"win/light", 600, 600},
  };
  std::vector<PictureRef> all = MakeUiWidgets();
  // Equal counts, together with finding each listed name below, leave no room for an unlisted
  // widget.
  EXPECT_EQ(all.size(), std::size(widgets));
  for (const auto& w : widgets) {
    PictureRef p = FindArt(all, w.name);
    ASSERT_TRUE(p) << w.name;
    EXPECT_EQ(p->width, w.w) << w.name;
    EXPECT_EQ(p->height, w.h) << w.name;
  }
}

TEST(UiArt, SizedPanelsAndPillsGetTheirOwnNames) {
  PictureRef panel = MakePanel(480, 360);
  EXPECT_EQ(panel->name, "ui/panel_480x360");
  EXPECT_EQ(panel->width, 480);
  EXPECT_EQ(panel->height, 360);
  // The default size keeps the plain name; other sizes add theirs as a suffix, so differently
  // sized pictures do not share a name.
  EXPECT_EQ(MakePanel(600, 800)->name, "ui/panel");
  EXPECT_EQ(MakePillButton(true, 240, 72)->name, "ui/button_pill_240x72");
  EXPECT_EQ(MakePillButton(false)->name, "ui/button_pill_secondary");
}

TEST(UiArt, AllNamesAreUnique) {
  std::set<std::string> seen;
  for (const PictureRef& p : MakeUiArt()) EXPECT_TRUE(seen.insert(p->name).second) << p->name;
  EXPECT_GT(seen.size(), 60u);
}

TEST(UiArt, EveryIconHasVisibleInk) {
  for (const PictureRef& icon : MakeIcons()) {
    RasterImage img = Rasterize(*icon, 64, 64, nullptr);
    int inked = CountPixels(img, [](int a) { return a > 160; });
    // Of 4096 pixels, more than 102 and fewer than 2048 must be strongly opaque, which rules out
    // both a nearly empty icon and a filled block.
    EXPECT_GT(inked, 64 * 64 / 40) << icon->name;
    EXPECT_LT(inked, 64 * 64 / 2) << icon->name;
  }
}

TEST(UiArt, BackgroundsAreOpaqueEverywhere) {
  for (const PictureRef& bg : MakeBackgrounds()) {
    RasterImage img = Rasterize(*bg, 45, 80, nullptr);
    EXPECT_EQ(CountPixels(img, [](int a) { return a < 255; }), 0) << bg->name;
  }
}

// A big picture is made in bands of rows on several threads: put together
// they must be its whole raster, to the bit. The table backgrounds at the
// small size a tall window rasterizes them at, a court card and the card's
// blurred shadow, each in uneven bands.
TEST(UiArt, PicturesMadeInBandsOfRowsAreTheirWholeRaster) {
  const CardArt cards = MakeCardArt();
  std::vector<std::pair<PictureRef, std::pair<int, int>>> cases;
  for (const PictureRef& bg : MakeBackgrounds()) cases.push_back({bg, {270, 480}});
  cases.push_back({cards.Face(0, 11), {135, 189}});
  cases.push_back({cards.shadow, {150, 204}});
  for (const auto& [picture, size] : cases) {
    const int w = size.first, h = size.second;
    const RasterImage whole = Rasterize(*picture, w, h, nullptr);
    std::vector<uint8_t> banded(whole.rgba.size(), 0x5a);
    for (int bands : {3, 8}) {
      // The cuts start at 0 and end exactly at h, with no row skipped or drawn twice. For h = 189
      // and 3 bands they are 0, 42, 105 and 189, giving bands of 42, 63 and 84 rows.
      for (int b = 0; b < bands; ++b) {
        // Uneven: each band a little longer than the one before.
        const auto cut = [&](int i) { return h * i * (i + bands) / (bands * 2 * bands); };
        // The output pointer is moved to the band's first row, as RasterizeRows writes the band
        // from the start of the buffer it is given.
        RasterizeRows(*picture, w, h, cut(b), cut(b + 1), nullptr, banded.data() + size_t(cut(b)) * size_t(w) * 4);
      }
      EXPECT_TRUE(banded == whole.rgba) << picture->name << " in " << bands << " bands";
    }
  }
}

TEST(UiArt, ToggleOnCoversToggleOff) {
  RasterImage on = Rasterize(*MakeToggle(true), 120, 64, nullptr);
  RasterImage off = Rasterize(*MakeToggle(false), 120, 64, nullptr);
  int uncovered = 0;
  // Allows a difference of 2 in alpha for rounding: 200 over 202 passes, 200 over 203 counts as
  // uncovered. The sum is an int, so it cannot wrap at 255.
  for (size_t i = 3; i < on.rgba.size(); i += 4) uncovered += on.rgba[i] + 2 < off.rgba[i] ? 1 : 0;
  EXPECT_EQ(uncovered, 0);
  EXPECT_NE(on.rgba, off.rgba);
}

TEST(UiArt, FlashIsFaintAtTheLoopSeam) {
  std::vector<PictureRef> frames = MakeRowFlashFrames();
  // Total alpha stands for the strength of a frame, measured at a quarter of its natural width and
  // height.
  auto ink = [](const PictureRef& p) {
    RasterImage img = Rasterize(*p, 180, 35, nullptr);
    long sum = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i];
    return sum;
  };
  // Frame 3 is one of the two middle frames of eight. With the first and last both under half its
  // ink, the step from the end back to the start joins two weak frames.
  long middle = ink(frames[3]);
  EXPECT_LT(ink(frames.front()), middle / 2);
  EXPECT_LT(ink(frames.back()), middle / 2);
}

}  // namespace
}  // namespace velmora
