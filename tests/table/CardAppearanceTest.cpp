// The card's pictures (face set, back, what shows) and its image effects.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/Card.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "prefs/MemoryPrefStore.h"
#include "table/CardImageManager.h"
#include "table/ImageHolder.h"
#include "tests/table/PrintGeometry.h"
#include "tests/table/RecordingAudio.h"

namespace velmora {
namespace {

PictureRef Named(std::string name) {
  auto p = std::make_shared<Picture>();
  p->name = std::move(name);
  return p;
}

// One card with its image layers and a picture manager, wired by hand on a bare engine without the
// game's scene. Pictures carry only a name, so a test tells which one shows by comparing strings.
struct AppearanceFixture {
  BasicDevice device;
  MemoryPrefStore prefs;
  testing::RecordingAudio audio;
  // Takes device, prefs and audio as arguments, so it is declared after them: they are built first
  // and outlive it.
  Engine engine{device, prefs, audio, 1};
  CardImageManager* manager = nullptr;
  Node* cardNode = nullptr;
  Card* card = nullptr;
  ImageHolder* holder = nullptr;

  AppearanceFixture() {
    manager = &engine.Root().AddChild("CardImages").AddComponent<CardImageManager>();
    // The set comes in counted from 0 and is named from 1: set 0, card 17 gives "set1/17". Numbers
    // from 52 up give no picture.
    manager->faces = [](int set, int k) { return k < 52 ? Named(FaceName(set + 1, k)) : nullptr; };
    manager->cardBacks = {Named("back0"), Named("back1")};

    cardNode = &engine.Root().AddChild("card");
    card = &cardNode->AddComponent<Card>();
    holder = &cardNode->AddComponent<ImageHolder>();
    holder->shadow = &cardNode->AddChild("shadow").AddComponent<Image>();
    holder->baseImage = &cardNode->AddChild("base").AddComponent<Image>();
    holder->overrideImage = &cardNode->AddChild("override").AddComponent<Image>();
    holder->glowImage = &cardNode->AddChild("glow").AddComponent<Image>();
    // Three different channels, so a glow effect that touched more than the alpha would show up in
    // the comparison.
    holder->glowImage->color = {0.2f, 0.4f, 0.6f, 1};
    card->_imageHolder = holder;
    card->_cardImageManager = manager;
    engine.Boot();
    engine.Step(0.0);  // starts: the manager registers, the glow goes out
  }

  static std::string FaceName(int set, int k) { return "set" + std::to_string(set) + "/" + std::to_string(k); }
  std::string Shown() const {
    const PictureRef& p = holder->overrideImage->picture;
    return p ? p->name : "none";
  }
};

TEST(CardImageManager, FaceListNumberChoosesTheSetAndOtherNumbersTheFirst) {
  AppearanceFixture f;
  EXPECT_EQ(CardImageManager::instance, f.manager);
  // Pairs of stored number and expected set name: 0 to 4 give sets 1 to 5, while 5, -1 and 99 lie
  // outside the list and fall back to set 1.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {-1, 1}, {99, 1}};
  for (auto [number, set] : cases) {
    SCOPED_TRACE(number);
    EXPECT_EQ(f.manager->GetCardWithIndex(number, 17)->name, AppearanceFixture::FaceName(set, 17));
    EXPECT_EQ(f.manager->GetCardWithIndex(number, 51)->name, AppearanceFixture::FaceName(set, 51));
  }
  EXPECT_EQ(f.manager->GetCardBackWithIndex(1)->name, "back1");
  f.manager->faces = nullptr;
  EXPECT_EQ(f.manager->GetCardWithIndex(0, 17), nullptr) << "no faces given";
}

TEST(CardAppearance, SetFacesTakesTheFaceFromTheStoredFaceSet) {
  struct Case {
    std::optional<int> cardFace;
    int set;
  };
  for (const Case& c : {Case{std::nullopt, 1}, Case{0, 1}, Case{1, 2}, Case{4, 5}, Case{5, 1}, Case{-1, 1}}) {
    SCOPED_TRACE(c.cardFace ? std::to_string(*c.cardFace) : "absent");
    AppearanceFixture f;
    // Written after the engine has booted, so the case passes only if SetFaces reads the
    // preference when it is called.
    if (c.cardFace) f.prefs.SetInt("CardFace", *c.cardFace);
    f.card->imageSeq = 23;
    // Face up, because SetFaces changes the shown picture only then; the next test covers the
    // face-down side.
    f.card->frontVisible = true;
    f.card->SetFaces();
    EXPECT_EQ(f.Shown(), AppearanceFixture::FaceName(c.set, 23));
  }
}

TEST(CardAppearance, AFaceDownCardKeepsShowingItsBackWhenItsFaceIsRefreshed) {
  AppearanceFixture f;
  f.prefs.SetInt("CardBack", 1);
  f.card->imageSeq = 5;
  f.card->SetImages();
  EXPECT_EQ(f.Shown(), "back1");
  f.prefs.SetInt("CardFace", 2);
  f.card->SetFaces();
  EXPECT_EQ(f.Shown(), "back1");
  // The new face is stored though the back still shows, ready for a later flip. CardFace 2 means
  // the third set, hence 3 here.
  EXPECT_EQ(f.card->front->name, AppearanceFixture::FaceName(3, 5));
}

TEST(CardAppearance, FlipShowsTheOtherSideAndTwiceBringsBackThePicture) {
  AppearanceFixture f;
  f.card->imageSeq = 40;
  f.card->SetImages();
  const std::string before = f.Shown();
  f.card->Flip();
  EXPECT_TRUE(f.card->frontVisible);
  EXPECT_EQ(f.Shown(), AppearanceFixture::FaceName(1, 40));
  f.card->Flip();
  EXPECT_FALSE(f.card->frontVisible);
  EXPECT_EQ(f.Shown(), before);
  // Pins the starting side too: with no CardBack stored, the card shows back 0.
  EXPECT_EQ(before, "back0");
}

TEST(ImageHolder, GlowIsOutAtStartAndOnlyItsAlphaChanges) {
  AppearanceFixture f;
  const Color lit{0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(f.holder->glowImage->color, (Color{lit.r, lit.g, lit.b, 0}));
  f.holder->ShowGlow();
  EXPECT_EQ(f.holder->glowImage->color, lit);
  f.holder->HideGlow();
  EXPECT_EQ(f.holder->glowImage->color.a, 0);
  f.holder->HideCard();
  EXPECT_EQ(f.holder->overrideImage->color.a, 0);
}

// The alpha grows by 0.08 every 50 ms until it reaches 1. Twelve steps give only 0.96, so a
// thirteenth runs and ends at 1.04, with no clamping.
TEST(ImageHolder, SetAlphaOneFadesInThirteenStepsOfFiftyMillisecondsEndingAbove1) {
  AppearanceFixture f;
  f.holder->SetAlphaOne();
  EXPECT_EQ(f.holder->overrideImage->color.a, 0);
  // Frames of 25 ms: each 0.08 step lands on every second frame.
  float expected = 0;
  // The last step lands on frame 26, at 650 ms; the eight frames after it show that the alpha then
  // stays put.
  for (int frame = 1; frame <= 34; ++frame) {
    f.engine.Step(0.025);
    if (frame % 2 == 0 && frame <= 26) expected += 0.08f;
    SCOPED_TRACE(frame);
    EXPECT_NEAR(f.holder->overrideImage->color.a, expected, 1e-5);
  }
  EXPECT_NEAR(f.holder->overrideImage->color.a, 1.04f, 1e-5);
  EXPECT_EQ(f.holder->RunningSequences("AlphaOne"), 0);
  EXPECT_EQ(f.holder->overrideImage->color.r, 1);
}

TEST(ImageHolder, LiftScalesOnceMovesTheShadowAndSettingDownRestores) {
  AppearanceFixture f;
  // Uneven and not 1, so the test can tell multiplying the current scale from setting it to a
  // fixed 1.3.
  f.cardNode->scale = {0.8f, 0.9f, 1};
  Node& shadow = f.holder->shadow->GetNode();

  f.holder->Effects_LiftCard(false);  // not lifted: nothing to set down
  EXPECT_EQ(f.cardNode->scale, (Vec3{0.8f, 0.9f, 1}));

  f.holder->Effects_LiftCard(true);
  // The second lift must change nothing: x stays at 0.8 * 1.3 = 1.04 and does not grow to 1.352.
  f.holder->Effects_LiftCard(true);
  EXPECT_FLOAT_EQ(f.cardNode->scale.x, 0.8f * 1.3f);
  EXPECT_FLOAT_EQ(f.cardNode->scale.y, 0.9f * 1.3f);
  EXPECT_FLOAT_EQ(f.cardNode->scale.z, 1.3f);
  EXPECT_EQ(shadow.LocalPosition(), (Vec3{10, -30, 0}));
  EXPECT_TRUE(f.holder->_isEnlarged);

  f.holder->Effects_LiftCard(false);
  // Setting down twice must not shrink the card again: x is back at 0.8, where another division by
  // 1.3 would leave about 0.615.
  f.holder->Effects_LiftCard(false);
  EXPECT_FLOAT_EQ(f.cardNode->scale.x, 0.8f);
  EXPECT_FLOAT_EQ(f.cardNode->scale.y, 0.9f);
  EXPECT_FLOAT_EQ(f.cardNode->scale.z, 1);
  EXPECT_EQ(shadow.LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(f.holder->_isEnlarged);
}

}  // namespace
}  // namespace velmora
