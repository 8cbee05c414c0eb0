/*
 * Draws small lists of pictures and text on SDL's software renderer and checks the pixels, the
 * texture cache and the way new sizes are made over several frames. Pixel tests go through an
 * off-screen render and read the image back in world coordinates, y up. Cache tests keep one
 * renderer alive across frames and read its counters after each. Pool tests hold the tasks back,
 * so the state before and after the pictures are made can be checked separately. The text tests
 * share one glyph source, made once for the suite.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Draw.h"
#include "platform/Picture.h"
#include "platform/raster/Png.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using namespace velmora;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// A picture filled with c over the given share of its width, from the left.
PictureRef FilledPicture(const std::string& name, Color c, float share = 1.0f) {
  // The picture is always 100 x 100 and only the fill shrinks, so a share of 0.5 leaves x 50..100
  // transparent and the clear colour shows through there.
  return PictureBuilder(name, 100, 100).Fill(PathBuilder().AddRect(0, 0, 100 * share, 100).Build(), Paint::Solid(c)).Build();
}

DrawItem PictureItem(PictureRef p, Vec2 center, Vec2 size, float rotation = 0, Color tint = kWhite) {
  DrawItem it;
  it.kind = DrawItem::Kind::Picture;
  it.picture = std::move(p);
  it.center = center;
  it.size = size;
  it.rotation = rotation;
  it.color = tint;
  return it;
}

DrawItem TextItem(const std::string& text, Vec2 center, Vec2 size, float px, Color c) {
  DrawItem it;
  it.kind = DrawItem::Kind::Text;
  it.text = text;
  it.fontPx = px;
  it.center = center;
  it.size = size;
  it.color = c;
  return it;
}

// The pixel whose centre is at world (x + 0.5, y + 0.5), y up.
Pixel At(const RasterImage& img, int x, int y) {
  // Image rows run from the top while y runs from the bottom: with a height of 220, y = 90 is row
  // 129. Neither coordinate is checked, so the caller must stay inside the image.
  const int row = img.height - 1 - y;
  const size_t i = (static_cast<size_t>(row) * img.width + x) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

bool Near(Pixel a, Pixel b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Pixel c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// World-pixel bounds (y up) of pixels brighter than the black clear.
struct Ink {
  // The bounds start inverted, so the first bright pixel sets all four. Until then right is -1 and
  // Any is false, and Width and Height mean nothing.
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
  bool Any() const { return right >= 0; }
  int Width() const { return right - left + 1; }
  int Height() const { return top - bottom + 1; }
};

Ink InkOf(const RasterImage& img) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Pixel c = At(img, x, y);
      // The threshold is on the sum of the channels: a grey of 32 each (96) counts as ink, one of
      // 31 each (93) does not. This drops the faintest antialiased edges from the bounds.
      if (c.r + c.g + c.b < 96) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::min(ink.bottom, y);
      ink.top = std::max(ink.top, y);
    }
  return ink;
}

class SdlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Proves the off-screen path needs no display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    // The suite owns the source through a plain static pointer, so it is released here and deleted
    // once in TearDownTestSuite, after the last test that uses it.
    glyphs_ = SdlGlyphSource::Create(&error).release();
    ASSERT_NE(glyphs_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete glyphs_;
    glyphs_ = nullptr;
  }

  RasterImage Paint(const DrawList& list, int w, int h, Color clear = kBlack) {
    RasterImage img;
    std::string error;
    // ASSERT_TRUE needs a function returning void, so a failed render is only recorded here and
    // the test goes on with whatever img holds.
    EXPECT_TRUE(RenderOffscreen(list, w, h, clear, glyphs_, img, &error)) << error;
    return img;
  }

  static GlyphSource* glyphs_;
};

GlyphSource* SdlRendererTest::glyphs_ = nullptr;

TEST_F(SdlRendererTest, ScreenshotFileShowsPictureTextAndClearWithoutVideo) {
  // The process id keeps test runs going on at the same time from writing to the same file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velmora-shot-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  const Color clear = Rgb(20, 40, 60);
  DrawList list{PictureItem(FilledPicture("red", kRed), {160, 120}, {60, 40}),
                TextItem("Velmora", {160, 40}, {300, 40}, 24, kGreen)};

  std::string error;
  ASSERT_TRUE(WriteScreenshot(list, 320, 240, clear, glyphs_, path, &error)) << error;
  // The flag would be set if drawing had started SDL's video subsystem, which the screenshot must
  // work without.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

  RasterImage img;
  ASSERT_TRUE(ReadPng(path, img, &error)) << error;
  std::filesystem::remove_all(dir);
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 240);
  EXPECT_TRUE(Near(At(img, 160, 120), {255, 0, 0})) << Show(At(img, 160, 120));
  for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}})
    EXPECT_TRUE(Near(At(img, x, y), {20, 40, 60})) << x << "," << y << " " << Show(At(img, x, y));
  // The picture covers its 60 x 40 rectangle and no more.
  EXPECT_TRUE(Near(At(img, 132, 102), {255, 0, 0}));
  // The picture spans x 130..190 and y 100..140, so (132, 102) lies just inside a corner, while x
  // = 125 and y = 145 lie five pixels outside the left and top edges.
  EXPECT_TRUE(Near(At(img, 125, 120), {20, 40, 60}));
  EXPECT_TRUE(Near(At(img, 160, 145), {20, 40, 60}));
  int green = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 10; x < 310; ++x) green += At(img, x, y).g > 200 && At(img, x, y).r < 60;
  EXPECT_GT(green, 50) << "the text's pixels are missing";
}

// A picture red on its left half shows where its left side went.
TEST_F(SdlRendererTest, RotationTurnsCounterClockwiseInWorldPixels) {
  struct Case {
    float degrees;
    // The red half's middle starts at (-25, 0). A turn of 90 degrees counter-clockwise takes it to
    // (0, -25), and one of 45 degrees to about (-17.7, -17.7), rounded to -18. The entries for -90
    // and 270 are the same turn and must agree.
    int redX, redY;      // offset from the centre where the red half lies
  } cases[] = {{0, -25, 0}, {90, 0, -25}, {180, 25, 0}, {-90, 0, 25}, {270, 0, 25}, {45, -18, -18}};
  const Vec2 centre{140, 90};
  const PictureRef half = FilledPicture("half", kRed, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.degrees));
    const RasterImage img = Paint({PictureItem(half, centre, {100, 40}, c.degrees)}, 300, 220);
    const Pixel red = At(img, 140 + c.redX, 90 + c.redY);
    // The point mirrored through the centre falls in the transparent half, so it must show the
    // black clear. Checking both points catches a picture that is filled all over as well as one
    // turned the wrong way.
    const Pixel other = At(img, 140 - c.redX, 90 - c.redY);
    EXPECT_TRUE(Near(red, {255, 0, 0}, 40)) << Show(red);
    EXPECT_TRUE(Near(other, {0, 0, 0}, 40)) << Show(other);
  }
}

TEST_F(SdlRendererTest, TintMultipliesColourAndClampsAlpha) {
  struct Case {
    Color tint;
    Pixel expected;
  } cases[] = {
      {{0, 0, 1, 2.5f}, {0, 0, 255}},        // alpha past 1 is opaque
      {{1, 0, 0, 0.5f}, {128, 0, 0}},        // half over black
      {{2, 1, 0.5f, 1}, {255, 255, 128}},    // channels past 1 clamp
      {{1, 1, 1, -1}, {0, 0, 0}},            // negative alpha draws nothing
  };
  // A white picture makes the tint itself the expected colour: red at alpha 0.5 over black gives
  // 255 * 0.5, about 128, and a channel of 2 stays at 255.
  const PictureRef white = FilledPicture("white", kWhite);
  for (const Case& c : cases) {
    const RasterImage img = Paint({PictureItem(white, {50, 50}, {40, 40}, 0, c.tint)}, 100, 100);
    EXPECT_TRUE(Near(At(img, 50, 50), c.expected)) << Show(At(img, 50, 50)) << " for " << Show(c.expected);
  }
}

TEST_F(SdlRendererTest, TextAlignsInsideItsRectangle) {
  struct Case {
    TextAlign align;
    VAlign valign;
  } cases[] = {{TextAlign::Left, VAlign::Top},     {TextAlign::Center, VAlign::Middle},
               {TextAlign::Right, VAlign::Bottom}, {TextAlign::Left, VAlign::Bottom},
               {TextAlign::Right, VAlign::Top}};
  // The rectangle spans x 50..250 and y 50..170 (y up).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.align)) + "/" + std::to_string(int(c.valign)));
    DrawItem text = TextItem("HHHH", {150, 110}, {200, 120}, 30, kWhite);
    text.align = c.align;
    text.valign = c.valign;
    const Ink ink = InkOf(Paint({text}, 300, 220));
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 250);
    EXPECT_GE(ink.bottom, 50);
    EXPECT_LE(ink.top, 170);
    // The middles are taken from the ink and not from the line's box, so the checks on them allow
    // a few pixels for the space around the letters.
    const int midX = (ink.left + ink.right) / 2, midY = (ink.bottom + ink.top) / 2;
    switch (c.align) {
      case TextAlign::Left: EXPECT_LE(ink.left, 50 + 6); break;
      case TextAlign::Center: EXPECT_NEAR(midX, 150, 3); break;
      case TextAlign::Right: EXPECT_GE(ink.right, 250 - 6); break;
    }
    // A line's box is the font's height, a little above the capitals.
    switch (c.valign) {
      case VAlign::Top: EXPECT_GE(ink.top, 170 - 12); break;
      case VAlign::Middle: EXPECT_NEAR(midY, 110, 6); break;
      case VAlign::Bottom: EXPECT_LE(ink.bottom, 50 + 12); break;
    }
  }
}

TEST_F(SdlRendererTest, TextBreaksAtSpacesWhenWrappingAndAtNewlinesAlways) {
  const std::string words = "one two three four five six";
  DrawItem wrapped = TextItem(words, {200, 150}, {120, 280}, 20, kWhite);
  wrapped.wrap = true;
  DrawItem single = TextItem(words, {200, 150}, {120, 280}, 20, kWhite);
  DrawItem broken = TextItem("one\ntwo", {200, 150}, {120, 280}, 20, kWhite);

  const Ink one = InkOf(Paint({single}, 400, 300));
  const Ink many = InkOf(Paint({wrapped}, 400, 300));
  const Ink two = InkOf(Paint({broken}, 400, 300));
  ASSERT_TRUE(one.Any() && many.Any() && two.Any());
  // Without wrapping the line runs past its 120 pixel rectangle and is not cut off there, which
  // also proves the text is long enough to need wrapping in the other case.
  EXPECT_GT(one.Width(), 120);
  EXPECT_LT(one.Height(), 24);
  EXPECT_LE(many.Width(), 120);
  EXPECT_GT(many.Height(), 3 * 20);  // at least four lines of 1.2 em
  EXPECT_GT(two.Height(), 24);
  // At 20 pixels a line of 1.2 em is 24 high, so one line's ink stays under 24 and two lines stay
  // under 48, with 4 pixels to spare.
  EXPECT_LT(two.Height(), 2 * 24 + 4);
}

// A renderer over a memory surface, as the screenshot uses.
class SurfaceRenderer {
 public:
  explicit SurfaceRenderer(GlyphSource* glyphs, SdlRenderer::Limits limits = {}) {
    // The software renderer draws straight into this surface, so the surface has to outlive it.
    // The sizes here match the 400 x 300 that Render passes.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    // The painter is made even when SDL gave no renderer, so a test must check Ok before it draws.
    painter_ = std::make_unique<SdlRenderer>(renderer_, glyphs, limits);
  }
  ~SurfaceRenderer() {
    // The order matters: the painter goes first, while the SDL renderer it was built on still
    // exists, then the renderer, and last the surface the renderer draws into.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool Ok() const { return renderer_ != nullptr; }
  SdlRenderer& operator*() { return *painter_; }
  SdlRenderer* operator->() { return painter_.get(); }
  void Render(const DrawList& list) { painter_->Render(list, 400, 300, kBlack); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> painter_;
};

// A raster budget no machine overruns, for the tests of what is cached.
SdlRenderer::Limits Unhurried() {
  SdlRenderer::Limits limits;
  // With the default budget a slow machine could put off a making to a later frame, and the exact
  // counts these tests expect would then depend on its speed.
  limits.rasterSecondsPerFrame = 60;
  return limits;
}

TEST_F(SdlRendererTest, TexturesAreMadeOnceAndOnlyForWhatIsOnScreen) {
  SurfaceRenderer r(glyphs_, Unhurried());
  ASSERT_TRUE(r.Ok()) << SDL_GetError();
  const PictureRef card = FilledPicture("card", kRed), back = FilledPicture("back", kBlue);
  // The two cards differ only in rotation and share one texture. The second back is centred at x =
  // -500 and is 80 wide, so it ends at -460, well outside the frame.
  DrawList list{PictureItem(card, {100, 100}, {50, 70}),   PictureItem(card, {200, 100}, {50, 70}, 10),
                PictureItem(back, {300, 100}, {50, 70}),   PictureItem(back, {-500, 100}, {80, 80}),
                TextItem("Score", {200, 250}, {200, 40}, 24, kWhite)};

  r.Render(list);
  EXPECT_EQ(r->RasterizedThisFrame(), 3);  // two pictures, one text line; nothing for the one off screen
  EXPECT_EQ(r->CachedTextures(), 3u);
  r.Render(list);
  EXPECT_EQ(r->RasterizedThisFrame(), 0);
  EXPECT_EQ(r->CachedTextures(), 3u);

  // Only the first card changes; the second still draws the 50 x 70 texture, so the cache grows
  // from three to four instead of swapping one for another.
  list[0].size = {60, 84};  // a new size is a new texture
  r.Render(list);
  EXPECT_EQ(r->RasterizedThisFrame(), 1);
  EXPECT_EQ(r->CachedTextures(), 4u);
}

TEST_F(SdlRendererTest, CacheDropsLeastRecentlyDrawnPastItsBudgetButKeepsTheFrame) {
  SdlRenderer::Limits limits;
  // One texture takes 40000 bytes against a budget of 40001, so a second one of the same size
  // always goes over it.
  limits.cacheBytes = 100 * 100 * 4 + 1;  // one 100 x 100 texture
  SurfaceRenderer r(glyphs_, limits);
  ASSERT_TRUE(r.Ok()) << SDL_GetError();
  const PictureRef a = FilledPicture("a", kRed), b = FilledPicture("b", kBlue);
  const DrawItem drawA = PictureItem(a, {100, 100}, {100, 100}), drawB = PictureItem(b, {250, 100}, {100, 100});

  r.Render({drawA});
  r.Render({drawB});
  EXPECT_EQ(r->CachedTextures(), 1u);
  r.Render({drawA});
  EXPECT_EQ(r->RasterizedThisFrame(), 1) << "a was dropped, so it is made again";
  // Both textures are in use by this frame, so they stay although together they take 80000 bytes,
  // twice the budget. Dropping one here would mean making it again while the frame is still being
  // drawn.
  r.Render({drawA, drawB});
  EXPECT_EQ(r->CachedTextures(), 2u) << "a frame keeps what it draws";
  EXPECT_EQ(r->CachedBytes(), size_t{2 * 100 * 100 * 4});
}

TEST_F(SdlRendererTest, TexturesTheLastFrameDidNotDrawCanBeDropped) {
  SurfaceRenderer r(glyphs_, Unhurried());
  ASSERT_TRUE(r.Ok()) << SDL_GetError();
  const PictureRef a = FilledPicture("a", kRed), b = FilledPicture("b", kBlue);
  r.Render({PictureItem(a, {100, 100}, {50, 50}), PictureItem(b, {250, 100}, {50, 50})});
  r.Render({PictureItem(a, {100, 100}, {60, 60})});
  // The three are a and b at 50 x 50 and a at 60 x 60. The second frame drew only the last, so
  // DropUndrawn leaves that one, with its 14400 bytes.
  EXPECT_EQ(r->CachedTextures(), 3u);
  r->DropUndrawn();
  EXPECT_EQ(r->CachedTextures(), 1u);
  EXPECT_EQ(r->CachedBytes(), size_t{60 * 60 * 4});
  r.Render({PictureItem(a, {100, 100}, {60, 60})});
  EXPECT_EQ(r->RasterizedThisFrame(), 0) << "what was drawn stays";
}

TEST_F(SdlRendererTest, NewSizesPastTheRasterBudgetUseStandInsUntilRefreshed) {
  SdlRenderer::Limits limits;
  limits.rasterSecondsPerFrame = 0;  // at most one new rasterization per frame
  SurfaceRenderer r(glyphs_, limits);
  ASSERT_TRUE(r.Ok()) << SDL_GetError();
  const PictureRef a = FilledPicture("a", kRed), b = FilledPicture("b", kBlue);
  DrawList list{PictureItem(a, {100, 100}, {50, 50}), PictureItem(b, {250, 100}, {50, 50})};
  r.Render(list);
  // The zero budget does not hold back a picture that has no texture of any size yet; putting it
  // off would leave a hole in the frame.
  EXPECT_EQ(r->RasterizedThisFrame(), 2) << "nothing to stand in on the first frame";
  EXPECT_FALSE(r->NeedsRefresh());

  // The first frame at the new sizes makes nothing that would overrun the
  // budget (judged by the last making); each refining frame makes one.
  list[0].size = list[1].size = {64, 64};
  r.Render(list);
  EXPECT_EQ(r->RasterizedThisFrame(), 0);
  EXPECT_TRUE(r->NeedsRefresh());
  r.Render(list);
  EXPECT_EQ(r->RasterizedThisFrame(), 1);
  EXPECT_TRUE(r->NeedsRefresh());
  r.Render(list);
  EXPECT_EQ(r->RasterizedThisFrame(), 1);
  EXPECT_FALSE(r->NeedsRefresh());
}

// A pool whose tasks wait until the test runs them.
class HeldPool : public TaskPool {
 public:
  // Only stores the task, so a test can look at the renderer while the work is still outstanding.
  void Run(Task task) override { held_.push_back(std::move(task)); }
  // Runs on the caller at once, so a held task that spreads its work finishes within its own call
  // and needs no other thread.
  void ForEach(int count, const std::function<void(int)>& each) override {
    for (int i = 0; i < count; ++i) each(i);
  }
  void Wait() override { RunAll(); }
  int Threads() const override { return 1; }
  size_t Held() const { return held_.size(); }
  void RunAll() {
    std::vector<Task> due;
    // The list is emptied before any task runs, so a task that queues another adds to a fresh list
    // and does not disturb the loop; the new one waits for the next RunAll.
    due.swap(held_);
    for (Task& t : due) t();
  }

 private:
  std::vector<Task> held_;
};

TEST_F(SdlRendererTest, WithAPoolNewSizesAreMadeThereAndShownOnceReady) {
  // The limits keep a pointer to the pool, so it is declared before the canvas and destroyed after
  // it.
  HeldPool pool;
  SdlRenderer::Limits limits;
  limits.rasterSecondsPerFrame = 0;
  limits.pool = &pool;
  auto canvas = OffscreenCanvas::Create(400, 300, glyphs_, limits, nullptr);
  ASSERT_NE(canvas, nullptr);
  const PictureRef a = FilledPicture("a", kRed, 0.5f), b = FilledPicture("b", kBlue);
  // A soft one, enlarged straight into a texture the pool writes.
  const PictureRef soft = PictureBuilder("soft", 100, 100)
                              .Fill(PathBuilder().AddRect(0, 0, 100, 100).Build(),
                                    Paint::Radial(kWhite, {50, 50}, Color{0.1f, 0.3f, 0.2f, 1}, 60))
                              .RasterScale(0.25f)
                              .Build();
  DrawList list{PictureItem(soft, {200, 150}, {300, 200}), PictureItem(a, {100, 100}, {50, 50}),
                PictureItem(b, {250, 100}, {50, 50}), TextItem("Score", {200, 250}, {200, 40}, 24, kWhite)};
  canvas->Paint(list, kBlack);
  EXPECT_FALSE(canvas->NeedsRefresh()) << "nothing to stand in: made on the frame";
  EXPECT_EQ(pool.Held(), 0u);

  list[0].size = {360, 240};
  list[1].size = {64, 64};
  list[2].size = {80, 60};
  canvas->Paint(list, kBlack);
  EXPECT_TRUE(canvas->NeedsRefresh());
  EXPECT_FALSE(canvas->RefreshDue()) << "the pool has made nothing yet";
  // The three pictures changed size; the text did not, so its texture is reused and adds no task.
  EXPECT_EQ(pool.Held(), 3u) << "the three new sizes go to the pool, none is made on the frame";
  canvas->Paint(list, kBlack);
  EXPECT_EQ(pool.Held(), 3u) << "a making under way is not asked for twice";

  pool.RunAll();
  EXPECT_TRUE(canvas->RefreshDue());
  canvas->Paint(list, kBlack);
  EXPECT_FALSE(canvas->NeedsRefresh());
  RasterImage shown, exact;
  ASSERT_TRUE(canvas->Read(shown));
  // The fixture's Paint renders the final list from the start without a pool, which gives the
  // reference image. The comparison is exact, with no tolerance.
  exact = Paint(list, 400, 300);
  EXPECT_TRUE(shown.rgba == exact.rgba) << "what the pool made is what a frame would have made";
}

// What the pool made is uploaded between frames, so the frame that shows
// it makes nothing itself.
TEST_F(SdlRendererTest, WithAPoolReadyPicturesAreUploadedBetweenFrames) {
  HeldPool pool;
  SdlRenderer::Limits limits;
  limits.rasterSecondsPerFrame = 0;  // any making overruns it
  limits.pool = &pool;
  SurfaceRenderer r(glyphs_, limits);
  ASSERT_TRUE(r.Ok()) << SDL_GetError();
  DrawList list{PictureItem(FilledPicture("a", kRed, 0.5f), {100, 100}, {50, 50}),
                PictureItem(FilledPicture("b", kBlue), {250, 100}, {50, 50})};
  r.Render(list);
  list[0].size = {64, 64};
  list[1].size = {80, 60};
  r.Render(list);
  EXPECT_EQ(pool.Held(), 0u) << "handed to the pool only once the frame is shown";
  r->StartPoolWork();
  EXPECT_EQ(pool.Held(), 2u);
  EXPECT_FALSE(r->UploadPoolWork()) << "nothing made yet";
  // These are still the two textures of the first frame. After the upload the new sizes join them,
  // which makes four.
  EXPECT_EQ(r->CachedTextures(), 2u);

  pool.RunAll();
  EXPECT_TRUE(r->UploadPoolWork());
  EXPECT_EQ(r->CachedTextures(), 4u) << "both uploaded before the next frame";
  r.Render(list);
  // The new sizes are found in the cache although the budget is zero, because the upload was done
  // before the frame began.
  EXPECT_EQ(r->RasterizedThisFrame(), 0);
  EXPECT_FALSE(r->NeedsRefresh());
}

// A renderer over a surface of a window's format (XRGB), its pictures made
// on a held pool, composing whole frames into the surface or not.
struct XrgbRenderer {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> painter;
  XrgbRenderer(GlyphSource* glyphs, TaskPool& pool, bool composes) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGB888);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SdlRenderer::Limits limits;
    limits.rasterSecondsPerFrame = 0;
    limits.pool = &pool;
    painter = std::make_unique<SdlRenderer>(sdl, glyphs, limits);
    // The target is the surface the SDL renderer itself draws into, so both ways of drawing end in
    // the same pixels and can be compared.
    if (composes) painter->SetSoftwareTarget(surface);
  }
  ~XrgbRenderer() {
    painter.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
  // A frame whose list changed nowhere but in its pictures' exactness.
  void Refresh(const DrawList& list) { painter->Render(list, 400, 300, kBlack, Damage{}); }
  // The pixels whose word (the top byte too) differs from another's, once
  // the renderer's queue is done.
  int DifferentPixels(const XrgbRenderer& o) const {
    // SDL may hold drawing commands in a queue, so both renderers are flushed before their
    // surfaces are read directly.
    SDL_RenderFlush(sdl);
    SDL_RenderFlush(o.sdl);
    int count = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) count += Pixel32(x, y) != o.Pixel32(x, y);
    return count;
  }
  uint32_t Pixel32(int x, int y) const {
    // The pitch is in bytes and may be more than the width needs, so the row step comes from it
    // and not from 400; a pitch of 1600 gives 400 words a row.
    return static_cast<const uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
  }
};

// Whole frames, exact or of stand-ins, are composed into the target to the
// renderer's own pixels, and the stand-ins' places alone are repainted once
// the pool has made the pictures, as without composing. A frame with a
// turned copy, or one of a size the target is not, goes to the renderer.
TEST_F(SdlRendererTest, WholeFramesAreComposedToTheRenderersOwnPixels) {
  HeldPool pool;
  XrgbRenderer composed(glyphs_, pool, true), copied(glyphs_, pool, false);
  ASSERT_TRUE(composed.sdl && copied.sdl) << SDL_GetError();
  // The list mixes the cases that blend differently: an opaque picture, one tinted with an alpha
  // of 0.7, a translucent one that overlaps the first, and text.
  DrawList list{PictureItem(FilledPicture("a", kRed, 0.5f), {100, 100}, {50, 50}),
                PictureItem(FilledPicture("b", kBlue), {250, 100}, {50, 50}, 0, Color{0.5f, 1, 0.8f, 0.7f}),
                PictureItem(FilledPicture("c", Color{0.2f, 0.9f, 0.4f, 0.6f}), {130, 120}, {50, 50}),
                TextItem("Score", {200, 250}, {200, 40}, 24, kWhite)};
  for (XrgbRenderer* r : {&composed, &copied}) r->painter->Render(list, 400, 300, kBlack);
  EXPECT_TRUE(composed.painter->Composed()) << "an exact whole frame";
  EXPECT_FALSE(copied.painter->Composed()) << "no target to compose into";
  EXPECT_EQ(composed.DifferentPixels(copied), 0);

  list[0].size = {64, 64};
  list[1].size = {80, 60};
  for (XrgbRenderer* r : {&composed, &copied}) {
    r->painter->Render(list, 400, 300, kBlack);
    EXPECT_TRUE(r->painter->NeedsRefresh());
    // Both renderers queue into the same held pool, so the single RunAll below makes the pictures
    // for both.
    r->painter->StartPoolWork();
  }
  EXPECT_TRUE(composed.painter->Composed()) << "a whole frame of stand-ins";
  EXPECT_EQ(composed.DifferentPixels(copied), 0);

  pool.RunAll();
  for (XrgbRenderer* r : {&composed, &copied}) {
    ASSERT_TRUE(r->painter->UploadPoolWork());
    r->Refresh(list);
    EXPECT_FALSE(r->painter->NeedsRefresh());
  }
  EXPECT_EQ(composed.painter->Painted().rects, copied.painter->Painted().rects);
  // The two resized pictures cover 64 * 64 + 80 * 60 = 8896 pixels, far below the bound of 60000,
  // while a full repaint would be 120000.
  EXPECT_LT(composed.painter->Painted().Area(), 400 * 300 / 2) << "only the stand-ins' places";
  EXPECT_EQ(composed.DifferentPixels(copied), 0);

  list[2].rotation = 30;
  for (XrgbRenderer* r : {&composed, &copied}) r->painter->Render(list, 400, 300, kBlack);
  EXPECT_FALSE(composed.painter->Composed()) << "a turned copy";
  EXPECT_EQ(composed.DifferentPixels(copied), 0);

  list[2].rotation = 0;
  // The rotation is put back first, so the frame height of 200 against the target's 300 is the
  // only reason left not to compose.
  for (XrgbRenderer* r : {&composed, &copied}) r->painter->Render(list, 400, 200, kBlack);
  EXPECT_FALSE(composed.painter->Composed()) << "a frame smaller than the target";
  EXPECT_EQ(composed.DifferentPixels(copied), 0);
}

}  // namespace

namespace {

// A soft picture rasterized at a quarter of its size is enlarged smoothly to
// fill exactly the place it is drawn in.
TEST(SdlSoftPictures, AreRasterizedSmallAndFillTheirPlaceSmoothly) {
  auto soft = std::make_shared<Picture>(*PictureBuilder("soft", 100, 100)
                                             .Fill(PathBuilder().AddRect(0, 0, 100, 100).Build(),
                                                   Paint::Linear(kRed, {0, 0}, kBlue, {100, 0}))
                                             .RasterScale(0.25f)
                                             .Build());
  RasterImage img;
  std::string error;
  // The list has no text, so no glyph source is passed.
  ASSERT_TRUE(RenderOffscreen({PictureItem(soft, {100, 100}, {200, 200})}, 200, 200, kBlack, nullptr, img, &error))
      << error;
  const Pixel left = At(img, 1, 100), middle = At(img, 100, 100), right = At(img, 198, 100);
  EXPECT_GT(left.r, 200) << Show(left);
  EXPECT_GT(right.b, 200) << Show(right);
  // Halfway between red and blue each of the two channels is near 127.5; the tolerance allows for
  // the enlargement.
  EXPECT_NEAR(middle.r, 128, 12) << Show(middle);
  EXPECT_NEAR(middle.b, 128, 12) << Show(middle);
  // Corners are covered too: the enlarged picture fills the whole place.
  for (Pixel p : {At(img, 0, 0), At(img, 199, 199)}) EXPECT_FALSE(Near(p, {0, 0, 0})) << Show(p);
  // Smooth: neighbouring columns differ by little.
  for (int x = 1; x < 200; ++x) EXPECT_LE(std::abs(At(img, x, 100).r - At(img, x - 1, 100).r), 6) << x;
}

}  // namespace
