/*
 * Checks how two successive draw lists become the pixel rectangles to repaint. Update answers with
 * the difference from the list of the call before, so the order of calls is part of each case, and
 * a tracker's first call serves as the base for the next. Many expected rectangles come from
 * ItemBounds, whose own results are checked against fixed numbers in a separate test. Items are
 * placed by their centre with y upwards while rectangles count down from the top, hence the screen
 * height it takes.
 */
#include "platform/Damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace velmora {
namespace {

constexpr int kW = 720, kH = 1280;

PictureRef Pic(const char* name, bool opaque = false) {
  auto p = std::make_shared<Picture>();
  p->name = name;
  p->opaque = opaque;
  return p;
}

DrawItem PictureAt(const PictureRef& p, Vec2 centre, Vec2 size) {
  DrawItem it;
  it.picture = p;
  it.center = centre;
  it.size = size;
  return it;
}

DrawItem TextAt(const std::string& text, Vec2 centre, Vec2 size, float px) {
  DrawItem it;
  it.kind = DrawItem::Kind::Text;
  it.text = text;
  it.fontPx = px;
  it.center = centre;
  it.size = size;
  return it;
}

// A table: an opaque background, three cards, and a clock text.
struct Table {
  // Held as members so that each List call refers to the same picture objects and two untouched
  // lists show no difference.
  PictureRef bg = Pic("bg", true), a = Pic("a"), b = Pic("b"), c = Pic("c");
  DrawList List() const {
    return {PictureAt(bg, {kW / 2.0f, kH / 2.0f}, {float(kW), float(kH)}), PictureAt(a, {200, 900}, {90, 126}),
            PictureAt(b, {300, 900}, {90, 126}), PictureAt(c, {400, 900}, {90, 126}),
            TextAt("Time: 00:01", {360, 1200}, {420, 40}, 30)};
  }
};

TEST(DamageTracker, TheFirstFrameANewSizeAndAnInvalidationRepaintEverything) {
  Table t;
  DamageTracker d;
  EXPECT_TRUE(d.Update(t.List(), kW, kH).full);
  EXPECT_EQ(d.Last().Area(), int64_t{kW} * kH);
  EXPECT_TRUE(d.Update(t.List(), kW, kH).None()) << "nothing changed";
  EXPECT_EQ(d.Last().Area(), 0);
  EXPECT_TRUE(d.Update(t.List(), kW, kH + 1).full);
  EXPECT_EQ(d.Last().rects, (std::vector<PixelRect>{{0, 0, kW, kH + 1}}));
  d.Invalidate();
  EXPECT_TRUE(d.Update(t.List(), kW, kH + 1).full);
}

TEST(DamageTracker, AMovedCardRepaintsItsOldAndNewPlaceOnly) {
  Table t;
  DamageTracker d;
  DrawList before = t.List();
  d.Update(before, kW, kH);
  DrawList after = before;
  after[2].center = {308, 895};
  const Damage& dmg = d.Update(after, kW, kH);
  EXPECT_FALSE(dmg.full);
  // The card moves 8 right and 5 down, less than its size, so its old and new bounds overlap and
  // come back as one rectangle, 100 by 133 pixels with the margin.
  const PixelRect expected = ItemBounds(before[2], kH).Union(ItemBounds(after[2], kH));
  EXPECT_EQ(dmg.rects, (std::vector<PixelRect>{expected}));
  EXPECT_LE(dmg.Area(), 3 * 90 * 126);

  // Dragged, the card is also lifted to the top of the drawing order: the
  // cards it passed over are not repainted for it.
  DrawList lifted = {before[0], before[1], before[3], before[4], before[2]};
  lifted.back().center = {320, 880};
  const Damage& moved = d.Update(lifted, kW, kH);
  // Card c and the clock each slid one index down the list, yet kept their content and relative
  // order, so they add nothing to the damage.
  EXPECT_EQ(moved.rects, (std::vector<PixelRect>{ItemBounds(after[2], kH).Union(ItemBounds(lifted.back(), kH))}));
}

TEST(DamageTracker, AChangedTextRepaintsWhatItCovers) {
  Table t;
  DamageTracker d;
  DrawList list = t.List();
  d.Update(list, kW, kH);
  list[4].text = "Time: 00:02";
  const Damage& dmg = d.Update(list, kW, kH);
  // The centre, 1200 up, is 80 down on a 1280 pixel screen; less half the height of 40 and the
  // margin, the top is 59. The left edge is 360 - 210 - 1 = 149.
  EXPECT_EQ(dmg.rects, (std::vector<PixelRect>{ItemBounds(list[4], kH)}));
  // The bounds are the text's rectangle (a pixel around it) when the text fits.
  EXPECT_EQ(dmg.rects[0], (PixelRect{149, 59, 422, 42}));
  list[4].color.a = 0.5f;  // a fade is a change too
  EXPECT_EQ(d.Update(list, kW, kH).Area(), ItemBounds(list[4], kH).Area());
}

TEST(DamageTracker, AnOpenedPanelRepaintsItsItemsAndClosingItTheSame) {
  Table t;
  DamageTracker d;
  const DrawList table = t.List();
  d.Update(table, kW, kH);
  const PictureRef panel = Pic("panel"), button = Pic("button");
  DrawList open = table;
  open.push_back(PictureAt(panel, {360, 640}, {500, 300}));
  open.push_back(PictureAt(button, {360, 560}, {200, 60}));
  open.push_back(TextAt("Settings", {360, 740}, {400, 50}, 36));
  // The table has five items, so open[5] is the panel and open[7] its title. The button between
  // them lies inside the panel and needs no rectangle of its own.
  const PixelRect covered = ItemBounds(open[5], kH).Union(ItemBounds(open[7], kH));
  EXPECT_EQ(d.Update(open, kW, kH).rects, (std::vector<PixelRect>{covered}));
  EXPECT_EQ(d.Update(table, kW, kH).rects, (std::vector<PixelRect>{covered}));
}

TEST(DamageTracker, SeparateChangesStayApartAndTooManyOrTooMuchRepaintAll) {
  Table t;
  DamageTracker d;
  DrawList list = t.List();
  d.Update(list, kW, kH);
  // A move of 300 clears the card's bounds, 128 pixels high with the margin, so the old and new
  // places stay two rectangles of equal area.
  list[1].center.y -= 300;  // card a down
  list[4].text = "Time: 00:03";
  const Damage& two = d.Update(list, kW, kH);
  ASSERT_EQ(two.rects.size(), 3u) << "old and new place of the card (apart), and the text";
  EXPECT_EQ(two.Area(), 2 * ItemBounds(list[1], kH).Area() + ItemBounds(list[4], kH).Area());

  // An item hidden under the opaque background changes nothing on screen.
  DrawList under = list;
  // Inserting at the front shifts every other item by one index, which must not count as a change
  // either.
  under.insert(under.begin(), PictureAt(t.a, {100, 100}, {50, 50}));
  d.Update(list, kW, kH);
  EXPECT_TRUE(d.Update(under, kW, kH).None());

  // Forty cards moving apart: a whole new scene.
  DrawList deal = {list[0]}, dealt = {list[0]};
  for (int i = 0; i < 40; ++i) {
    deal.push_back(PictureAt(t.a, {30.0f + 17 * i, 100.0f + 29 * i}, {10, 10}));
    dealt.push_back(PictureAt(t.a, {30.0f + 17 * i, 110.0f + 29 * i}, {10, 10}));
  }
  d.Update(deal, kW, kH);
  // Each card's old and new bounds together cover 12 by 22 pixels, in all 40 * 264 = 10,560 of the
  // screen's 921,600. Little has changed, yet so many separate places end in a full repaint.
  EXPECT_TRUE(d.Update(dealt, kW, kH).full);
  // A change over most of the screen.
  DrawList big = dealt;
  big.push_back(PictureAt(t.b, {360, 640}, {700, 1200}));
  EXPECT_TRUE(d.Update(big, kW, kH).full);
}

TEST(DamageTracker, ManyRectanglesAreMergedIntoAFewDisjointOnes) {
  Table t;
  DamageTracker d;
  DrawList list = {t.List()[0]};
  for (int i = 0; i < 12; ++i) list.push_back(PictureAt(t.a, {40.0f + 55 * i, 100.0f + 90 * i}, {20, 20}));
  d.Update(list, kW, kH);
  for (size_t i = 1; i < list.size(); ++i) list[i].center.x += 3;
  const Damage& dmg = d.Update(list, kW, kH);
  ASSERT_FALSE(dmg.full);
  EXPECT_LE(dmg.rects.size(), DamageTracker::kMaxRects);
  for (size_t i = 0; i < dmg.rects.size(); ++i)
    for (size_t j = i + 1; j < dmg.rects.size(); ++j) EXPECT_FALSE(dmg.rects[i].Intersects(dmg.rects[j]));
  // Every changed place is inside the damage.
  for (size_t i = 1; i < list.size(); ++i) {
    const PixelRect b = ItemBounds(list[i], kH);
    // The rectangles were found disjoint above, so the shared areas add up without counting a
    // pixel twice. The sum equals b's area just when b is wholly covered, even if several
    // rectangles split it.
    int64_t inside = 0;
    for (const PixelRect& r : dmg.rects) inside += r.Intersection(b).Area();
    EXPECT_EQ(inside, b.Area()) << i;
  }
}

TEST(ItemBounds, CoverWhatEachKindOfItemMayTouch) {
  const PictureRef p = Pic("p");
  DrawItem turned = PictureAt(p, {100, 100}, {40, 20});
  turned.rotation = 90;
  DrawItem wide = TextAt("WWWWWWWW", {100, 100}, {40, 20}, 10);
  DrawItem right = wide;
  right.align = TextAlign::Right;
  DrawItem wrapped = TextAt("one two three", {100, 100}, {100, 20}, 10);
  wrapped.wrap = true;
  wrapped.valign = VAlign::Top;
  // Eight letters at 10 pixels are allowed a width of 100 in a box of 40: from 50 to 150 when
  // centred, from 20 to 120 when right-aligned, ending at the box's edge. The wrapped text has two
  // spaces, so up to three lines, and grows down from the top of its box.
  const struct {
    const char* what;
    DrawItem item;
    PixelRect bounds;
  } cases[] = {
      // y down on a 200 pixel screen: the centre (100, 100) stays put.
      {"a picture, its size rounded up, a pixel around", PictureAt(p, {100.5f, 100}, {40.2f, 20}), {79, 89, 43, 22}},
      {"turned a quarter, two pixels around", turned, {88, 78, 24, 44}},
      {"text that may be wider than its box, centred", wide, {49, 89, 102, 22}},
      {"text that may be wider than its box, to the right", right, {19, 89, 102, 22}},
      {"wrapped text may break at each space, downwards", wrapped, {49, 89, 102, 39}},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemBounds(c.item, 200), c.bounds) << c.what;
}

// The tracker keeps each frame's items over the ones it kept before: a
// change of any one field, made and then taken back, damages the item both
// times and never once it stands.
TEST(DamageTracker, EachFieldOfAnItemCountsWhenItChangesAndWhenItChangesBack) {
  Table t;
  const PictureRef other = Pic("other");
  struct Change {
    const char* field;
    std::function<void(DrawItem&)> make;
  };
  // Each change is tried on a card and on a text, so a field counts even where that kind has
  // little use for it, such as fontPx on a picture.
  const Change changes[] = {
      {"picture", [&](DrawItem& it) { it.picture = other; }},
      {"kind", [](DrawItem& it) { it.kind = DrawItem::Kind::Text, it.text = "x", it.fontPx = 20; }},
      {"text", [](DrawItem& it) { it.text = "changed"; }},
      {"fontPx", [](DrawItem& it) { it.fontPx += 2; }},
      {"bold", [](DrawItem& it) { it.bold = !it.bold; }},
      {"align", [](DrawItem& it) { it.align = TextAlign::Left; }},
      {"valign", [](DrawItem& it) { it.valign = VAlign::Top; }},
      {"wrap", [](DrawItem& it) { it.wrap = !it.wrap; }},
      {"lineSpacing", [](DrawItem& it) { it.lineSpacing += 0.5f; }},
      {"center", [](DrawItem& it) { it.center.x += 3; }},
      {"size", [](DrawItem& it) { it.size.y += 3; }},
      {"rotation", [](DrawItem& it) { it.rotation = 10; }},
      {"color", [](DrawItem& it) { it.color.g = 0.5f; }},
      {"silhouette", [](DrawItem& it) { it.silhouette = "card"; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.field);
    for (size_t index : {size_t(2), size_t(4)}) {  // a card, the clock text
      DrawList changed = t.List();
      c.make(changed[index]);
      // Guards against a change to a value the item already had, which could not cause the damage
      // expected below.
      ASSERT_FALSE(changed[index] == t.List()[index]) << "the case changes nothing";
      const DrawList base = t.List();
      DamageTracker d;
      d.Update(base, kW, kH);
      // Each list is given twice in a row: the first time must show damage, the second none. A
      // field compared but not stored would show up as damage again in the repeated frame.
      const DrawList* lists[] = {&base, &changed, &changed, &base, &base, &changed, &changed};
      const bool damaged[] = {false, true, false, true, false, true, false};
      for (size_t f = 0; f < std::size(lists); ++f)
        EXPECT_EQ(!d.Update(*lists[f], kW, kH).None(), damaged[f]) << "frame " << f << " of item " << index;
    }
  }
}

}  // namespace
}  // namespace velmora
