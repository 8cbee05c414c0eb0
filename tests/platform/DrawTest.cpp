/*
 * Tests which items of a draw list can be skipped because later ones cover them, and how the list
 * is made from the node tree. List order is drawing order: an item can be hidden by one after it,
 * not by one before it. The first two tests build lists by hand with Card; the last boots an
 * engine and collects from its root.
 */
#include <gtest/gtest.h>

#include "platform/Draw.h"
#include "platform/Node.h"
#include "tests/platform/EngineFixture.h"

namespace velmora {
namespace {

DrawItem Card(Vec2 centre, float alpha = 1, std::string silhouette = "card") {
  DrawItem it;
  it.picture = std::make_shared<const Picture>();
  it.center = centre;
  it.size = {90, 126};
  it.color.a = alpha;
  it.silhouette = std::move(silhouette);
  return it;
}

TEST(DrawTest, AnOpaqueItemOfTheSameSilhouetteHidesTheOnesExactlyUnderIt) {
  // The third card lies 0.04 off the others and still counts as the same place, while a whole
  // pixel, tried below, does not. The last card has nothing over it.
  const DrawList pile = {Card({100, 100}), Card({100, 100}), Card({100.04f, 100}), Card({100, 100})};
  EXPECT_EQ(HiddenBySilhouette(pile), (std::vector<bool>{true, true, true, false}));

  struct Case {
    const char* what;
    DrawItem top;
  };
  const Case kept[] = {
      {"moved by a pixel", Card({101, 100})},
      {"faded", Card({100, 100}, 0.5f)},
      {"another outline", Card({100, 100}, 1, "round")},
      {"no outline", Card({100, 100}, 1, "")},
  };
  for (const Case& c : kept) {
    const DrawList list = {Card({100, 100}), c.top};
    EXPECT_FALSE(HiddenBySilhouette(list)[0]) << c.what;
  }
}

TEST(DrawTest, AnOpaquePictureOverTheWholeScreenHidesEverythingBeforeIt) {
  Picture solid;
  solid.opaque = true;
  auto cover = [&](Vec2 centre, Vec2 size, float alpha) {
    DrawItem it = Card(centre, alpha, "");
    it.picture = std::make_shared<const Picture>(solid);
    it.size = size;
    return it;
  };
  const DrawList list = {Card({100, 100}), cover({360, 640}, {720, 1280}, 1), Card({50, 50})};
  EXPECT_EQ(HiddenItems(list, 720, 1280), (std::vector<bool>{true, false, false}));
  const DrawList faded = {Card({100, 100}), cover({360, 640}, {720, 1280}, 0.9f)};
  EXPECT_FALSE(HiddenItems(faded, 720, 1280)[0]);
  // At 700 wide around x = 360 the cover spans 10 to 710, so a strip of ten pixels stays open on
  // either side.
  const DrawList small = {Card({100, 100}), cover({360, 640}, {700, 1280}, 1)};
  EXPECT_FALSE(HiddenItems(small, 720, 1280)[0]);
}

TEST(DrawTest, TheWalkListsShownImagesInDrawingOrderInWorldPixels) {
  testing::EngineFixture f;
  Node& a = f.engine.Root().AddChild("a");
  a.AddComponent<Image>(std::make_shared<const Picture>());
  a.SetLocalPosition({10, 20, 0});
  Node& hidden = f.engine.Root().AddChild("hidden");
  hidden.AddComponent<Image>(std::make_shared<const Picture>());
  hidden.SetActive(false);
  Node& b = f.engine.Root().AddChild("b");
  b.AddComponent<Image>(std::make_shared<const Picture>()).color.a = 0;  // invisible
  Node& c = a.AddChild("c");
  c.AddComponent<Image>(std::make_shared<const Picture>());
  f.engine.Boot();
  DrawList list;
  CollectDrawList(f.engine.Root(), list);
  // The inactive node and the one with alpha 0 are left out, which leaves a and its child c. As c
  // has no offset of its own, it shares a's centre.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].center, (Vec2{370, 660}));  // canvas centre (360, 640) + (10, 20)
  EXPECT_EQ(list[1].center, (Vec2{370, 660}));
  EXPECT_EQ(list[0].size, (Vec2{100, 100}));
}

}  // namespace
}  // namespace velmora
