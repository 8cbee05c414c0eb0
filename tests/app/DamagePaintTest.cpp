// Painting only the damage, frame after frame, leaves the same pixels as
// painting every frame whole: on the real game's scene, through a deal, a
// drag and a panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Damage.h"
#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

constexpr int kW = 540, kH = 960;
constexpr Color kClear{0, 0, 0, 1};

class DamagePaint : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    glyphs_ = SdlGlyphSource::Create(&error);
    ASSERT_NE(glyphs_, nullptr) << error;
    canvas_ = OffscreenCanvas::Create(kW, kH, glyphs_.get(), &error);
    ASSERT_NE(canvas_, nullptr) << error;
    device_.SetScreen({float(kW), float(kH)});
    prefs_.SetInt("FirstTime", 0);
    engine_ = std::make_unique<Engine>(device_, prefs_, audio_, 11);
    assets_ = SceneAssets::Make(false);
    SceneOptions options;
    options.startOnTable = true;
    scene_ = BuildScene(*engine_, assets_, options);
    engine_->Boot();
  }

  // Runs frames, painting each one's damage only.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      HeadlessHost(*engine_, &damage_).RunFrames(1);
      CollectDrawList(engine_->Root(), list_);
      canvas_->Paint(list_, kClear, damage_.Last());
    }
  }

  void Pointer(char kind, Vec2 p) {
    if (kind == 'p') engine_->Pointer().QueuePress(p);
    if (kind == 'm') engine_->Pointer().QueueMove(p);
    if (kind == 'r') engine_->Pointer().QueueRelease(p);
    Frames(1);
  }

  Vec2 CentreOf(const Node& n) const {
    const Rect r = n.LocalRect();
    return n.LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
  }

  Node* Find(Node& from, const std::string& name) {
    if (from.Name() == name && from.ActiveSelf()) return &from;
    for (int i = 0; i < from.ChildCount(); ++i)
      if (Node* n = Find(*from.Child(i), name)) return n;
    return nullptr;
  }

  Card& SlotCard(int slot) { return *scene_.deck->cardsList[size_t(scene_.master->SlotData(slot)->CardHolded)]; }

  // The canvas against a whole paint of the same list, pixel for pixel.
  // (The fresh canvas is painted until no stand-in is left: a single
  // paint's time budget may leave one.)
  void ExpectSameAsWholePaint(const char* when) {
    // A few frames more, so a stand-in a slow frame drew is refined.
    Frames(4);
    RasterImage painted, whole;
    std::string error;
    ASSERT_TRUE(canvas_->Read(painted, &error)) << error;
    // A fresh canvas, painted whole until no picture is left to a stand-in.
    auto fresh = OffscreenCanvas::Create(kW, kH, glyphs_.get(), &error);
    ASSERT_NE(fresh, nullptr) << error;
    for (int i = 0; i < 4; ++i) fresh->Paint(list_, kClear);
    ASSERT_TRUE(fresh->Read(whole, &error)) << error;
    ASSERT_EQ(painted.rgba.size(), whole.rgba.size());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i)
      if (painted.rgba[i] != whole.rgba[i] && differing++ == 0) first = i / 4;
    EXPECT_EQ(differing, 0u) << when << ": first at x " << first % kW << " y " << first / kW;
  }

  BasicDevice device_;
  MemoryPrefStore prefs_;
  HeadlessAudio audio_{[this] { return engine_ ? engine_->Time() : 0.0; }};
  std::unique_ptr<Engine> engine_;
  SceneAssets assets_;
  Scene scene_;
  DamageTracker damage_;
  std::unique_ptr<SdlGlyphSource> glyphs_;
  std::unique_ptr<OffscreenCanvas> canvas_;
  DrawList list_;
};

TEST_F(DamagePaint, ADealADragAndAPanelLeaveTheWholePaintsPixels) {
  Frames(1);
  EXPECT_TRUE(damage_.Last().full) << "the first frame";
  Frames(150);  // the deal lands
  ExpectSameAsWholePaint("after the deal");

  // A drag: the card, lifted, follows the pointer; each frame repaints
  // little more than the card as drawn.
  Card& card = SlotCard(22);
  const Vec2 start = CentreOf(card.GetNode());
  Pointer('p', start);
  for (int i = 1; i <= 12; ++i) {
    Pointer('m', {start.x + 6.0f * i, start.y - 4.0f * i});
    const Vec2 size = card.GetNode().Size() * card.GetNode().LocalToWorld().ScaleY();
    const double cardArea = double(size.x) * size.y;
    if (i > 2) {
      EXPECT_FALSE(damage_.Last().full) << "move " << i;
      EXPECT_GT(damage_.Last().Area(), 0) << "move " << i;
      EXPECT_LE(double(damage_.Last().Area()), 3 * cardArea) << "move " << i;
    }
  }
  ExpectSameAsWholePaint("during the drag");
  Pointer('r', {start.x + 72, start.y - 48});
  Frames(30);  // it flies back
  ExpectSameAsWholePaint("after the drag");

  // A panel opens over the table and closes again.
  Node* settings = Find(engine_->Root(), "SettingsBtn");
  ASSERT_NE(settings, nullptr);
  Pointer('p', CentreOf(*settings));
  Pointer('r', CentreOf(*settings));
  Frames(40);
  ExpectSameAsWholePaint("with the settings open");
  device_.SetBackHeld(true);
  Frames(1);
  device_.SetBackHeld(false);
  Frames(40);
  ExpectSameAsWholePaint("with the settings closed");

  // Still: nothing is repainted, and the clock's tick repaints its text only.
  Frames(1);
  int64_t tick = 0;
  for (int i = 0; i < 70 && tick == 0; ++i) {
    Frames(1);
    tick = damage_.Last().Area();
  }
  ASSERT_GT(tick, 0) << "the clock ticks within a second";
  EXPECT_FALSE(damage_.Last().full);
  ASSERT_EQ(damage_.Last().rects.size(), 1u);
  EXPECT_LT(tick, int64_t{kW} * kH / 20);
  ExpectSameAsWholePaint("after a tick");
}

}  // namespace
}  // namespace velmora
