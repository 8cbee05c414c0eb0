/*
 * Fills the catalog of scene pictures and hands them out by name. Make loads the card art and the
 * interface art, gathers the numbered series from what was loaded, then adds the pictures drawn
 * here. A lookup that finds nothing notes the name and returns a magenta placeholder, while panels
 * are drawn on request and kept by size.
 */
#include "scene/ArtCatalog.h"

#include <cmath>

#include "layout/Metrics.h"
#include "scene/UiArt.h"

namespace velmora {

namespace {

// The faint outline of an empty place on the table.
PictureRef MakeSlot(const std::string& name, bool stock) {
  const float w = metrics::kCardWidth, h = metrics::kCardHeight;
  PictureBuilder b(name, w, h);
  b.Fill(PathBuilder().AddRoundRect(3, 3, w - 6, h - 6, 9).Build(), Paint::Solid(Rgb(0, 0, 0, 38)));
  b.Stroke(PathBuilder().AddRoundRect(4, 4, w - 8, h - 8, 8).Build(), Paint::Solid(Rgb(255, 246, 224, 70)), 2);
  if (stock) {
    // A circle arrow: tapping the empty stock gathers the waste back.
    const float cx = w / 2, cy = h / 2, r = 20;
    PathBuilder arc;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
      // The angle runs from 0.6 to 5.6 radians, which leaves a gap of about 1.3 for the arrow
      // head.
      const float a = 0.6f + 5.0f * float(i) / kSteps;
      const float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      if (i == 0)
        arc.MoveTo(x, y);
      else
        arc.LineTo(x, y);
    }
    std::vector<Contour> open = arc.Build();
    b.Stroke(open, Paint::Solid(Rgb(255, 246, 224, 110)), 4);
    // 5.6 is the arc's last angle, 0.6 + 5.0, so the head sits on its end; change them together.
    const float ex = cx + r * std::cos(5.6f), ey = cy + r * std::sin(5.6f);
    b.Fill(PathBuilder().AddPolygon({{ex + 7, ey - 3}, {ex - 5, ey - 8}, {ex - 1, ey + 6}}).Build(),
           Paint::Solid(Rgb(255, 246, 224, 110)));
  }
  return b.Build();
}

// Fully transparent: an area that takes the pointer without showing.
PictureRef MakeClear() {
  PictureBuilder b("ui/clear", 8, 8);
  b.Fill(PathBuilder().AddRect(0, 0, 8, 8).Build(), Paint::Solid(Rgb(0, 0, 0, 1)));
  return b.Build();
}

// A picture nobody drew: magenta, so it shows.
PictureRef MakeMissing(const std::string& name) {
  PictureBuilder b("missing/" + name, 64, 64);
  b.Fill(PathBuilder().AddRect(0, 0, 64, 64).Build(), Paint::Solid(Rgb(255, 0, 255)));
  return b.Build();
}

}  // namespace

ArtCatalog ArtCatalog::Make() {
  ArtCatalog a;
  a.cards_ = MakeCardArt();
  for (const PictureRef& p : MakeUiArt()) a.Add(p);
  // The series are looked up through Get, so they must follow the loop above; any earlier they
  // would fill with placeholders and mark the names as missing.
  a.backgroundSwatches = a.Series("bgswatch/", 4);
  a.flashFrames = a.Series("flash/", 8);
  a.howToImages = a.Series("howto/img", 5);
  a.howToCaptions = a.Series("howto/txt", 5);
  a.Add(MakeSlot("ui/slot", false));
  a.Add(MakeSlot("ui/stock_slot", true));
  a.Add(MakeClear());
  return a;
}

void ArtCatalog::Add(PictureRef picture) {
  // A null picture is ignored, and a later picture of the same name replaces the earlier one.
  if (picture) pictures_[picture->name] = std::move(picture);
}

PictureRef ArtCatalog::Get(const std::string& name) const {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  // The placeholder is not stored, so a name asked for twice is listed twice.
  missing_.push_back(name);
  return MakeMissing(name);
}

std::vector<PictureRef> ArtCatalog::Series(const std::string& prefix, int count) const {
  std::vector<PictureRef> out;
  for (int i = 0; i < count; ++i) out.push_back(Get(prefix + std::to_string(i)));
  return out;
}

PictureRef ArtCatalog::Panel(float w, float h) const {
  // Fractions are dropped from the key: widths 300.2 and 300.8 share whichever panel was drawn
  // first.
  const std::string key = std::to_string(int(w)) + "x" + std::to_string(int(h));
  auto it = panels_.find(key);
  if (it != panels_.end()) return it->second;
  PictureRef p = MakePanel(w, h);
  panels_[key] = p;
  return p;
}

}  // namespace velmora
