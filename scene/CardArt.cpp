#include "scene/CardArt.h"

#include "scene/CardArtParts.h"

namespace velmora {

using namespace cardart;

namespace {

using FaceMaker = PictureRef (*)(int);

constexpr std::array<FaceMaker, kFaceSetCount> kFaceMakers{MakeClassicFace, MakeFourColourFace,
                                                           MakeLargeIndexFace, MakeDarkFace, MakeMinimalFace};

constexpr float kHaloW = kW * kCardHaloScale;
constexpr float kHaloH = kH * kCardHaloScale;
constexpr float kHaloX = (kHaloW - kW) / 2;
constexpr float kHaloY = (kHaloH - kH) / 2;

// The card's outline grown by `grow` on every side, in halo picture units.
Shape HaloCardOutline(float grow) {
  return RoundRect(kHaloX - grow, kHaloY - grow, kW + 2 * grow, kH + 2 * grow, kCornerRadius + grow);
}

// A band from `inner` outside the card's edge to `outer` outside it (negative
// values lie inside the card).
Shape HaloBand(float inner, float outer) {
  Shape band = HaloCardOutline(outer);
  Append(band, Reversed(HaloCardOutline(inner)));
  return band;
}

bool IsFace(int set, int k) { return set >= 0 && set < kFaceSetCount && k >= 0 && k < kFacesPerSet; }

}  // namespace

PictureRef MakeFace(int set, int k) { return IsFace(set, k) ? kFaceMakers[size_t(set)](k) : nullptr; }

CardFaces::CardFaces()
    : all_(kFaceSetCount * kFacesPerSet, [](int i) { return MakeFace(i / kFacesPerSet, i % kFacesPerSet); }) {}

PictureRef CardFaces::Face(int set, int k) const { return IsFace(set, k) ? all_.Get(set * kFacesPerSet + k) : nullptr; }

std::vector<PictureRef> CardFaces::Set(int set) const {
  std::vector<PictureRef> faces;
  if (!IsFace(set, 0)) return faces;
  faces.reserve(kFacesPerSet);
  for (int k = 0; k < kFacesPerSet; ++k) faces.push_back(Face(set, k));
  return faces;
}

int CardFaces::MadeCount(int set) const {
  return IsFace(set, 0) ? all_.MadeCount(set * kFacesPerSet, kFacesPerSet) : 0;
}

std::vector<PictureRef> MakeBacks() { return {MakeLatticeBack(), MakeRosetteBack(), MakeWeaveBack()}; }

PictureRef MakeCardShadow() {
  PictureBuilder b("card/shadow", kHaloW, kHaloH);
  // Nothing but blur: made at half the size and enlarged, it looks the same
  // for a quarter of the blurring, paid at a card's first lift.
  b.RasterScale(0.5f);
  // A wide faint penumbra under a tighter, darker core, a little below the
  // card as if lit from above.
  // Both fade out well inside the picture's margin, so no edge of it shows.
  Shape wide = Transformed(HaloCardOutline(0.5f), Affine::Translate(0, 1.5f));
  Shape core = Transformed(HaloCardOutline(0), Affine::Translate(0, 0.8f));
  b.Fill(std::move(wide), Paint::Solid(Rgb(0, 0, 0, 46)), 5);
  b.Fill(std::move(core), Paint::Solid(Rgb(0, 0, 0, 40)), 2);
  return b.Build();
}

PictureRef MakeCardGlow() {
  PictureBuilder b("card/glow", kHaloW, kHaloH);
  // A soft warm bloom outside the edge, a brighter halo close in, and a
  // crisp light-gold line on the edge itself. The bloom has faded out before
  // the picture's edge (the margin is the narrower, 6.75 units, at the sides).
  b.Fill(HaloBand(-1, 2.8f), Paint::Solid(Rgb(255, 172, 28, 240)), 3.2f);
  b.Fill(HaloBand(-0.6f, 1.3f), Paint::Solid(Rgb(255, 206, 84, 220)), 1.2f);
  b.Fill(HaloBand(-1.1f, 0.5f), Paint::Solid(Rgb(255, 238, 168, 255)));
  return b.Build();
}

PictureRef MakeCardBase() {
  PictureBuilder b("card/base", kW, kH);
  b.Fill(CardOutline(), Paint::Solid(Rgb(252, 251, 247)));
  AddCardEdge(b, Rgb(0, 0, 0, 120));
  return b.Build();
}

CardArt MakeCardArt() {
  CardArt art;
  for (int set = 0; set < kFaceSetCount; ++set) art.covers[size_t(set)] = MakeCoverFor(set);
  art.backs = MakeBacks();
  art.base = MakeCardBase();
  art.shadow = MakeCardShadow();
  art.glow = MakeCardGlow();
  return art;
}

}  // namespace velmora
