#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "layout/Metrics.h"
#include "platform/raster/CoverageCache.h"
#include "platform/raster/Raster.h"
#include "scene/CardArt.h"

namespace velmora {
namespace {

constexpr float kW = metrics::kCardWidth;
constexpr float kH = metrics::kCardHeight;

const CardArt& Art() {
  static const CardArt art = MakeCardArt();
  return art;
}

const char* kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Everything a picture draws, written out, so two pictures compare equal only
// when they draw the same.
std::string Fingerprint(const Picture& p) {
  std::ostringstream out;
  auto colour = [&](Color c) { out << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ';'; };
  auto paint = [&](const Paint& q) {
    out << static_cast<int>(q.kind) << ':';
    colour(q.c0);
    colour(q.c1);
    out << q.p0.x << ',' << q.p0.y << ',' << q.p1.x << ',' << q.p1.y << ',' << q.radius << ';';
  };
  auto contours = [&](const std::vector<Contour>& cs) {
    for (const Contour& c : cs)
      for (Vec2 v : c) out << std::lround(v.x * 100) << ',' << std::lround(v.y * 100) << ' ';
  };
  for (const DrawOp& op : p.ops) {
    if (const auto* f = std::get_if<FillOp>(&op)) {
      out << "F" << f->blur;
      paint(f->paint);
      contours(f->contours);
    } else if (const auto* s = std::get_if<StrokeOp>(&op)) {
      out << "S" << s->width;
      paint(s->paint);
      contours(s->contours);
    } else if (const auto* t = std::get_if<TextOp>(&op)) {
      out << "T" << t->text << '@' << t->pos.x << ',' << t->pos.y << ',' << t->size << t->bold;
      colour(t->color);
    }
  }
  return out.str();
}

// The texts of a picture in drawing order, run together.
std::string Texts(const Picture& p) {
  std::string all;
  for (const DrawOp& op : p.ops)
    if (const auto* t = std::get_if<TextOp>(&op)) all += t->text;
  return all;
}

Color FirstTextColour(const Picture& p) {
  for (const DrawOp& op : p.ops)
    if (const auto* t = std::get_if<TextOp>(&op)) return t->color;
  return {};
}

// True when every outline point lies within the picture's natural size.
bool InsideItsBox(const Picture& p) {
  auto inside = [&](const std::vector<Contour>& cs) {
    for (const Contour& c : cs)
      for (Vec2 v : c)
        if (v.x < -0.01f || v.y < -0.01f || v.x > p.width + 0.01f || v.y > p.height + 0.01f) return false;
    return true;
  };
  for (const DrawOp& op : p.ops) {
    if (const auto* f = std::get_if<FillOp>(&op); f && !inside(f->contours)) return false;
    if (const auto* s = std::get_if<StrokeOp>(&op); s && !inside(s->contours)) return false;
  }
  return true;
}

TEST(CardArt, EveryFaceSetHas52FacesNamedInOrderAtCardSize) {
  for (int set = 0; set < kFaceSetCount; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    const std::vector<PictureRef> faces = Art().FaceSet(set);
    ASSERT_EQ(faces.size(), 52u);
    for (int k = 0; k < 52; ++k) {
      ASSERT_TRUE(faces[k]);
      EXPECT_EQ(faces[k]->name, "face" + std::to_string(set) + "/" + std::to_string(k));
      EXPECT_EQ(faces[k]->width, kW);
      EXPECT_EQ(faces[k]->height, kH);
      EXPECT_LE(faces[k]->ops.size(), 40u) << faces[k]->name;
      EXPECT_TRUE(InsideItsBox(*faces[k])) << faces[k]->name;
    }
  }
  EXPECT_TRUE(Art().FaceSet(-1).empty());
  EXPECT_TRUE(Art().FaceSet(kFaceSetCount).empty());
}

// Faces are made one by one when first asked for, once for every copy of the
// art, the same from any thread, and the same as a face made afresh.
TEST(CardFaces, EachFaceIsMadeOnceWhenFirstAskedFor) {
  const CardArt art = MakeCardArt();
  for (int set = 0; set < kFaceSetCount; ++set) EXPECT_EQ(art.faces->MadeCount(set), 0) << set;
  const PictureRef face = art.Face(2, 17);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->name, "face2/17");
  EXPECT_EQ(Fingerprint(*face), Fingerprint(*MakeFace(2, 17)));
  const CardArt copy = art;
  EXPECT_EQ(copy.Face(2, 17), face) << "copies share the faces made";
  EXPECT_EQ(art.faces->MadeCount(2), 1);

  const std::pair<int, int> outside[] = {{-1, 0}, {kFaceSetCount, 0}, {0, -1}, {0, kFacesPerSet}};
  for (auto [set, k] : outside) {
    EXPECT_EQ(art.Face(set, k), nullptr) << set << "/" << k;
    EXPECT_EQ(MakeFace(set, k), nullptr) << set << "/" << k;
  }
  EXPECT_EQ(art.faces->MadeCount(0), 0);

  // Threads asking for the same faces at once get the same pictures.
  std::vector<std::vector<PictureRef>> seen(4);
  std::vector<std::thread> askers;
  for (auto& list : seen) askers.emplace_back([&art, &list] { list = art.FaceSet(4); });
  for (std::thread& t : askers) t.join();
  for (const auto& list : seen) EXPECT_EQ(list, seen[0]);
  EXPECT_EQ(art.faces->MadeCount(4), kFacesPerSet);
}

TEST(CardArt, FacesDifferWithinASetAndBetweenSets) {
  std::vector<std::set<std::string>> perSet(kFaceSetCount);
  std::set<std::string> all;
  for (int set = 0; set < kFaceSetCount; ++set)
    for (const PictureRef& face : Art().FaceSet(set)) {
      std::string print = Fingerprint(*face);
      perSet[set].insert(print);
      all.insert(print);
    }
  for (int set = 0; set < kFaceSetCount; ++set) EXPECT_EQ(perSet[set].size(), 52u) << "set " << set;
  EXPECT_EQ(all.size(), 52u * kFaceSetCount);
}

TEST(CardArt, EachFaceWritesItsRankFirstAndColoursItsSuit) {
  for (int set = 0; set < kFaceSetCount; ++set) {
    const std::vector<PictureRef> faces = Art().FaceSet(set);
    for (int k = 0; k < 52; ++k) {
      std::string texts = Texts(*faces[k]);
      EXPECT_EQ(texts.rfind(kRanks[k % 13], 0), 0u) << faces[k]->name << " writes " << texts;
      // Every face of a suit group wears the same ink.
      EXPECT_EQ(FirstTextColour(*faces[k]), FirstTextColour(*faces[k - k % 13])) << faces[k]->name;
    }
    // Groups 0 and 1 (clubs, spades) are black suits, 2 and 3 red: four-colour
    // sets tell all four apart, the others two.
    std::set<std::vector<float>> inks;
    for (int group = 0; group < 4; ++group) {
      Color c = FirstTextColour(*faces[group * 13]);
      inks.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(inks.size(), set == 1 ? 4u : 2u) << "set " << set;
    Color club = FirstTextColour(*faces[0]), heart = FirstTextColour(*faces[39]);
    EXPECT_GT(heart.r - heart.b, club.r - club.b + 0.2f) << "hearts are the redder ink, set " << set;
  }
}

TEST(CardArt, BacksAndCardLayersAreNamedAndSized) {
  const CardArt& art = Art();
  ASSERT_GE(art.backs.size(), 2u);
  std::set<std::string> prints;
  for (size_t i = 0; i < art.backs.size(); ++i) {
    ASSERT_TRUE(art.backs[i]);
    EXPECT_EQ(art.backs[i]->name, "back/" + std::to_string(i));
    EXPECT_EQ(art.backs[i]->width, kW);
    EXPECT_EQ(art.backs[i]->height, kH);
    EXPECT_TRUE(InsideItsBox(*art.backs[i])) << art.backs[i]->name;
    prints.insert(Fingerprint(*art.backs[i]));
  }
  EXPECT_EQ(prints.size(), art.backs.size());

  struct Layer {
    PictureRef picture;
    const char* name;
    float width, height;
  };
  for (const Layer& l : {Layer{art.base, "card/base", kW, kH},
                         Layer{art.shadow, "card/shadow", kW * kCardHaloScale, kH * kCardHaloScale},
                         Layer{art.glow, "card/glow", kW * kCardHaloScale, kH * kCardHaloScale}}) {
    ASSERT_TRUE(l.picture) << l.name;
    EXPECT_EQ(l.picture->name, l.name);
    EXPECT_FLOAT_EQ(l.picture->width, l.width) << l.name;
    EXPECT_FLOAT_EQ(l.picture->height, l.height) << l.name;
    EXPECT_FALSE(l.picture->ops.empty()) << l.name;
    EXPECT_TRUE(InsideItsBox(*l.picture)) << l.name;
  }
}

// Stands in for a font: each character a solid block, cap height tall on the
// baseline, so text shows where a real font would put it.
class BlockGlyphs : public GlyphSource {
 public:
  GlyphRun Render(const std::string& utf8, float pixelSize, bool) override {
    GlyphRun run;
    run.width = static_cast<int>(std::lround(0.6f * pixelSize * static_cast<float>(utf8.size())));
    run.height = static_cast<int>(std::lround(1.2f * pixelSize));
    run.baseline = static_cast<int>(std::lround(0.93f * pixelSize));
    run.coverage.assign(static_cast<size_t>(run.width) * run.height, 0);
    int capTop = run.baseline - static_cast<int>(std::lround(0.73f * pixelSize));
    for (int y = std::max(capTop, 0); y < run.baseline; ++y)
      for (int x = 0; x < run.width; ++x) run.coverage[static_cast<size_t>(y) * run.width + x] = 255;
    return run;
  }
};

// Share of the top-left quarter's pixels whose colour stands out from the
// card's blank top margin.
float TopLeftInk(const Picture& face, GlyphSource* glyphs) {
  const int w = 90, h = 126;
  RasterImage img = Rasterize(face, w, h, glyphs);
  auto at = [&](int x, int y) { return &img.rgba[(static_cast<size_t>(y) * w + x) * 4]; };
  const uint8_t* blank = at(w / 2, 5);
  int ink = 0;
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x) {
      const uint8_t* p = at(x, y);
      int d = std::abs(p[0] - blank[0]) + std::abs(p[1] - blank[1]) + std::abs(p[2] - blank[2]);
      if (p[3] > 128 && d > 90) ++ink;
    }
  return static_cast<float>(ink) / static_cast<float>(w / 2 * (h / 2));
}

TEST(CardArt, TheTopLeftQuarterOfEveryFaceShowsItsIndex) {
  BlockGlyphs glyphs;
  for (int set = 0; set < kFaceSetCount; ++set)
    for (int k : {0, 9, 12, 14, 23, 31, 37, 45, 50}) {
      const Picture& face = *Art().Face(set, k);
      EXPECT_GT(TopLeftInk(face, &glyphs), 0.05f) << face.name;
      // Without text the suit symbol of the corner is still there, except
      // where a very large index keeps the suit to the top-right.
      if (set != 2) {
        EXPECT_GT(TopLeftInk(face, nullptr), 0.01f) << face.name << " without text";
      }
    }
}

TEST(CardArt, EveryCardPictureDrawnWithSharedCoverageIsThePixelsOfAFreshScan) {
  // The faces share outlines (the blank, the edge line, the index suits, the
  // court figures), whose coverage is scanned once a size and replayed.
  std::vector<PictureRef> all;
  for (int set = 0; set < kFaceSetCount; ++set)
    for (const PictureRef& face : Art().FaceSet(set)) all.push_back(face);
  all.insert(all.end(), Art().backs.begin(), Art().backs.end());
  all.insert(all.end(), Art().covers.begin(), Art().covers.end());
  all.insert(all.end(), {Art().base, Art().shadow, Art().glow});
  raster::CoverageCache& cache = raster::CoverageCache::Shared();
  const size_t budget = cache.Budget();
  // A card in a 1080x1920 window, and a small one whose scale is not a round number.
  for (auto [w, h] : {std::pair{135, 189}, std::pair{61, 85}}) {
    cache.SetBudget(0);
    std::vector<RasterImage> fresh;
    for (const PictureRef& p : all) fresh.push_back(Rasterize(*p, w, h, nullptr));
    cache.SetBudget(budget);
    const int64_t hits = cache.Hits();
    for (size_t i = 0; i < all.size(); ++i)
      ASSERT_EQ(Rasterize(*all[i], w, h, nullptr).rgba, fresh[i].rgba) << all[i]->name << " at " << w << "x" << h;
    // At least the blank and the edge line of every face were shared.
    EXPECT_GT(cache.Hits() - hits, int64_t(2 * kFaceSetCount * kFacesPerSet - 20));
  }
}

}  // namespace
}  // namespace velmora
