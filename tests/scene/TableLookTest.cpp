// What the real table shows of the rules: covered cards wear their face set's
// cover until both cards over them are gone.

#include <gtest/gtest.h>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"
#include "table/ImageHolder.h"
#include "tests/support/SharedAssets.h"

namespace velmora {
namespace {

const SceneAssets& Assets() { return testing::SharedAssets(); }

struct TableLook : ::testing::Test {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 5};
  Scene scene = BuildScene(engine, Assets());
  HeadlessHost host{engine};

  void SetUp() override {
    Prefs(prefs).Set(Key::FirstTime, 0);
    engine.Boot();
    host.RunSeconds(3.6);
    Node* play = engine.Root().Find("PlayBtn");
    ASSERT_NE(play, nullptr);
    const Vec3 at = play->WorldPosition();
    host.Tap({at.x, at.y});
    host.RunSeconds(3);
  }

  Card* InSlot(int s) { return scene.deck->cardsList.at(size_t(scene.master->SlotData(s)->CardHolded)); }
  // The cover a card shows, or null when it shows none.
  static const Picture* CoverOf(const Card* card) {
    const Image* cover = card->_imageHolder->coverImage;
    return cover && cover->color.a > 0 ? cover->picture.get() : nullptr;
  }
  void Empty(std::initializer_list<int> slots) {
    for (int s : slots) scene.master->SlotData(s)->IsEmpty = true;
  }
};

TEST_F(TableLook, CoveredCardsShowOnlyTheirCornerUntilBothCoveringCardsAreGone) {
  for (int s = 0; s < 28; ++s) {
    const Picture* cover = CoverOf(InSlot(s));
    if (s >= 21) {
      EXPECT_EQ(cover, nullptr) << "the bottom row is free, slot " << s;
    } else {
      ASSERT_NE(cover, nullptr) << "slot " << s;
      EXPECT_EQ(cover->name, "cover0");
    }
  }
  // Slot 15 lies under 21 and 22: one gone is not enough.
  Empty({21});
  host.RunFrames(1);
  EXPECT_NE(CoverOf(InSlot(15)), nullptr);
  Empty({22});
  host.RunFrames(1);
  EXPECT_EQ(CoverOf(InSlot(15)), nullptr);
  EXPECT_NE(CoverOf(InSlot(16)), nullptr) << "slot 16 still lies under 23";
  // Nothing off the pyramid wears one: the stock's cards are face down.
  for (const Card* card : scene.deck->cardsList)
    if (card->ownerDeckIndex > 27) {
      EXPECT_EQ(CoverOf(card), nullptr) << "card " << card->sequence;
    }
}

TEST_F(TableLook, TheCoverFollowsTheChosenFaceSet) {
  Prefs(prefs).Set(Key::CardFace, 3);
  host.RunFrames(1);
  ASSERT_NE(CoverOf(InSlot(0)), nullptr);
  EXPECT_EQ(CoverOf(InSlot(0))->name, "cover3");
  // A value no set answers to falls back on the first, like the faces.
  Prefs(prefs).Set(Key::CardFace, 9);
  host.RunFrames(1);
  EXPECT_EQ(CoverOf(InSlot(0))->name, "cover0");
}

}  // namespace
}  // namespace velmora
