/*
 * Draws the five how-to-play illustrations and their matching captions as vector pictures. Each
 * page function opens its own builder, lays down the shared felt inset, then adds mini cards,
 * tags, buttons and text over it, so later calls cover earlier ones. Positions are picture
 * coordinates with y growing downwards, mostly fixed by hand or worked out from a few card sizes
 * at the top of the function. The two public functions return their lists in page order, so entry
 * i of one belongs with entry i of the other.
 */
#include "scene/HowToArt.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "scene/Icons.h"
#include "scene/UiArtShapes.h"

namespace velmora {

namespace {

using uiart::Fade;
using uiart::MiniCard;
using uiart::Shape;
using uiart::Suit;
using namespace uiart::palette;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kW = kHowToImageWidth;
constexpr float kH = kHowToImageHeight;

// Each page's illustration sits on a small table of felt.
void DrawTableInset(PictureBuilder& b, uint32_t seed) {
  Shape table = uiart::RoundRect(6, 6, kW - 12, kH - 12, 26);
  uiart::DrawShadow(b, table, {0, 4}, 12, 0.45f);
  b.Fill(table, Paint::Solid(Rgb(12, 52, 36)));
  b.Fill(table, Paint::Radial(Rgb(48, 128, 86), {kW / 2, kH * 0.42f}, Rgb(12, 52, 36), 330));
  // Each page passes its own seed, 11 to 15, for the grain of its felt.
  uiart::ArtRandom rnd(seed);
  Shape light, dark;
  for (int i = 0; i < 300; ++i) {
    float x = rnd.Range(16, kW - 16), y = rnd.Range(16, kH - 16), r = rnd.Range(0.5f, 1.2f);
    // Specks are gathered into two shapes, 150 in each, so the whole grain costs two fills instead
    // of 300.
    uiart::Append(i % 2 ? light : dark, uiart::Circle(x, y, r));
  }
  b.Fill(std::move(light), Paint::Solid(Rgb(255, 255, 255, 10)));
  b.Fill(std::move(dark), Paint::Solid(Rgb(0, 0, 0, 18)));
  b.Fill(uiart::RoundRectFrame(6, 6, kW - 12, kH - 12, 26, 2), Paint::Linear(Fade(kGoldLight, 0.75f), {0, 6},
                                                                              Fade(kGoldDeep, 0.6f), {0, kH - 6}));
}

void DrawLabel(PictureBuilder& b, const std::string& text, float cx, float baseline, float size, Color color,
               bool bold = true) {
  // The dark copy goes down first, 1.5 lower, so the coloured text lies on top of its own shadow.
  b.Text(text, {cx, baseline + 1.5f}, size, Rgb(0, 0, 0, 110), bold);
  b.Text(text, {cx, baseline}, size, color, bold);
}

// A rounded tag with a word on it: gold for what can be played, slate for what cannot.
void DrawTag(PictureBuilder& b, const std::string& text, float cx, float cy, float w, bool gold) {
  // The corner radius is half the height, which makes the ends of the tag half circles. A word
  // needs a width w that leaves room for them.
  float h = 38;
  Shape tag = uiart::RoundRect(cx - w / 2, cy - h / 2, w, h, h / 2);
  uiart::DrawShadow(b, tag, {0, 2}, 5, 0.4f);
  if (gold)
    b.Fill(tag, Paint::Linear(kGoldLight, {0, cy - h / 2}, kGoldDeep, {0, cy + h / 2}));
  else
    b.Fill(tag, Paint::Linear(Rgb(84, 98, 96), {0, cy - h / 2}, Rgb(50, 60, 58), {0, cy + h / 2}));
  b.Text(text, {cx, cy + 7.5f}, 20, gold ? Rgb(60, 36, 6) : Rgb(225, 232, 228), true);
}

void DrawSparkles(PictureBuilder& b, std::initializer_list<std::array<float, 3>> sparks) {
  for (const auto& s : sparks) {
    // Each entry is x, y and size. The soft glow is drawn under the star, and its blur grows with
    // the size.
    b.Fill(uiart::Circle(s[0], s[1], s[2] * 0.6f), Paint::Solid(Fade(kGold, 0.45f)), s[2]);
    b.Fill({uiart::Sparkle(s[0], s[1], s[2])}, Paint::Solid(Rgb(255, 252, 236, 240)));
  }
}

// An icon on the game's round button, at a smaller size.
void DrawButton(PictureBuilder& b, const char* icon, float cx, float cy, float r) {
  uiart::DrawRoundButtonBase(b, cx, cy, r);
  // The glyph is sized from the button's radius, and the offsets on the next line are multiplied
  // by the same scale, so the icon keeps its place on a button of any size.
  float scale = r * 1.25f / kIconSize;
  uiart::DrawIconGlyph(b, icon, {cx - 32 * scale, cy - 2 * scale - 32 * scale}, scale, kCream);
}

void DrawCountBadge(PictureBuilder& b, float cx, float cy, const std::string& count) {
  uiart::DrawBadgeDisc(b, cx, cy, 14);
  b.Text(count, {cx, cy + 6}, 17, kCream, true);
}

// Page 1: the pyramid, its bottom row just cleared with a flash and its
// bonus, the stock and waste below.
PictureRef GoalPage() {
  PictureBuilder b("howto/img0", kW, kH);
  DrawTableInset(b, 11);
  const float cw = 50, ch = 70, dx = 56, dy = 31, top = 24;
  const char* ranks[21] = {"K", "3", "9", "J", "5", "8", "2", "Q", "6", "10", "A",
                           "7", "4", "9", "J", "5", "Q", "3", "8", "6", "2"};
  const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
  int n = 0;
  for (int row = 0; row < 7; ++row)
    for (int i = 0; i <= row; ++i) {
      // Centres each row on the picture: the sixth row starts 165 left of the middle, which is two
      // and a half steps plus half a card.
      float x = kW / 2 + (static_cast<float>(i) - static_cast<float>(row) / 2) * dx - cw / 2;
      float y = top + dy * static_cast<float>(row);
      // The skip must come before ranks[n] is read. Rows 0 to 5 use exactly the 21 ranks, and a
      // seventh row would run past the end of the array.
      if (row == 6) continue;  // the cleared row
      MiniCard card{x, y, cw, ch, ranks[n], suits[n % 4]};
      card.highlight = row == 0;
      uiart::DrawMiniCard(b, card);
      ++n;
    }
  // Works out to 266, just under the sixth row, whose cards end at 249. The flash, the sparkles
  // and the bonus chip are all placed from this height.
  float rowY = top + dy * 6 + ch * 0.8f;
  b.Fill(uiart::Ellipse(kW / 2, rowY, 210, 22), Paint::Solid(Fade(kGold, 0.45f)), 26);
  b.Fill(uiart::Ellipse(kW / 2, rowY, 190, 2.5f), Paint::Solid(Fade(kCream, 0.9f)), 3);
  DrawSparkles(b, {{{150, rowY - 12, 10}}, {{236, rowY + 14, 7}}, {{330, rowY - 16, 8}}, {{410, rowY + 8, 11}}});
  Shape chip = uiart::RoundRect(kW / 2 - 52, rowY - 20, 104, 40, 20);
  uiart::DrawShadow(b, chip, {0, 2}, 6, 0.5f);
  b.Fill(chip, Paint::Linear(Rgb(30, 80, 66), {0, rowY - 20}, Rgb(12, 44, 36), {0, rowY + 20}));
  b.Stroke(chip, Paint::Solid(kGold), 2);
  b.Text("+500", {kW / 2, rowY + 9}, 25, kGoldLight, true);
  // The stock and the waste below the pyramid.
  const float by = 318;
  uiart::DrawMiniCard(b, {kW / 2 - 62, by, cw, ch, "", Suit::Spades, true});
  uiart::DrawMiniCard(b, {kW / 2 + 18, by, cw, ch, "4", Suit::Hearts});
  return b.Build();
}

// An operator between cards: "+" or "=" in gold.
void DrawOperator(PictureBuilder& b, char op, float cx, float cy) {
  Shape s;
  // Any character other than a plus gives the equals sign, made of two bars whose centre lines are
  // 14 apart.
  if (op == '+')
    s = uiart::Solid({uiart::Cross(cx, cy, 13, 6)});
  else
    s = uiart::Solid({uiart::Capsule({cx - 12, cy - 7}, {cx + 12, cy - 7}, 6), uiart::Capsule({cx - 12, cy + 7}, {cx + 12, cy + 7}, 6)});
  uiart::DrawShadow(b, s, {0, 2}, 3, 0.4f);
  b.Fill(std::move(s), Paint::Solid(kGoldLight));
}

void DrawThirteen(PictureBuilder& b, float cx, float cy) {
  Shape disc = uiart::Circle(cx, cy, 36);
  uiart::DrawShadow(b, disc, {0, 3}, 8, 0.45f);
  b.Fill(disc, Paint::Linear(kGoldLight, {0, cy - 36}, kGoldDeep, {0, cy + 36}));
  // The smaller disc covers the middle of the gold one and leaves a rim 5 wide.
  b.Fill(uiart::Circle(cx, cy, 31), Paint::Linear(Rgb(30, 84, 70), {0, cy - 31}, Rgb(12, 44, 38), {0, cy + 31}));
  b.Text("13", {cx, cy + 13}, 36, kCream, true);
}

void DrawPairRow(PictureBuilder& b, float y, MiniCard a, MiniCard c, const char* va, const char* vc) {
  const float cw = 80, ch = 112;
  // The cards come in by value and their position and size are overwritten here, so callers pass
  // zeros and only rank and suit count. The first card ends at 150 and the second starts at 222,
  // which puts the plus at 186, midway between them.
  a.x = 70, a.y = y, a.w = cw, a.h = ch;
  c.x = 222, c.y = y, c.w = cw, c.h = ch;
  a.highlight = c.highlight = true;
  uiart::DrawMiniCard(b, a);
  uiart::DrawMiniCard(b, c);
  DrawOperator(b, '+', 186, y + ch / 2);
  DrawOperator(b, '=', 350, y + ch / 2);
  DrawThirteen(b, 428, y + ch / 2);
  DrawLabel(b, va, a.x + cw / 2, y + ch + 22, 17, Fade(kGoldLight, 0.95f), false);
  DrawLabel(b, vc, c.x + cw / 2, y + ch + 22, 17, Fade(kGoldLight, 0.95f), false);
}

// Page 2: two pairs adding up to 13, and every pair of ranks that does.
PictureRef PairsPage() {
  PictureBuilder b("howto/img1", kW, kH);
  DrawTableInset(b, 12);
  // The labels show what each card is worth, hence 12 and 1 for the queen and ace. This row's
  // labels sit at 22 + 112 + 22 = 156, above the second row's start at 172.
  DrawPairRow(b, 22, {0, 0, 0, 0, "6", Suit::Hearts}, {0, 0, 0, 0, "7", Suit::Spades}, "6", "7");
  DrawPairRow(b, 172, {0, 0, 0, 0, "Q", Suit::Diamonds}, {0, 0, 0, 0, "A", Suit::Clubs}, "12", "1");
  Shape chip = uiart::RoundRect(36, 328, kW - 72, 62, 31);
  b.Fill(chip, Paint::Solid(Rgb(0, 20, 14, 110)));
  b.Stroke(chip, Paint::Solid(Fade(kGold, 0.55f)), 1.5f);
  // Six pairs use up the ranks from ace to queen once each; the king has no partner and gets the
  // next page.
  const char* pairs[6] = {"A+Q", "2+J", "3+10", "4+9", "5+8", "6+7"};
  for (int i = 0; i < 6; ++i) {
    float cx = 36 + (kW - 72) * (static_cast<float>(i) + 0.5f) / 6;
    b.Text(pairs[i], {cx, 367}, 22, kGoldLight, true);
  }
  return b.Build();
}

void DrawTap(PictureBuilder& b, float cx, float cy) {
  for (int i = 0; i < 3; ++i) {
    // Rings of radius 16, 28 and 40 fade from 0.75 to 0.53 to 0.31, so the tap seems to spread
    // outwards.
    float r = 16 + 12 * static_cast<float>(i);
    b.Fill(uiart::Ring(cx, cy, r, 3), Paint::Solid(Fade(kCream, 0.75f - 0.22f * static_cast<float>(i))));
  }
  Shape tip = uiart::Circle(cx, cy, 10);
  uiart::DrawShadow(b, tip, {0, 2}, 4, 0.4f);
  b.Fill(tip, Paint::Solid(kCream));
}

// Page 3: a king is tapped and leaves on its own.
PictureRef KingPage() {
  PictureBuilder b("howto/img2", kW, kH);
  DrawTableInset(b, 13);
  MiniCard ghost{330, 40, 96, 134, "K", Suit::Hearts};
  // The faint, smaller copy shows where the king is heading.
  ghost.alpha = 0.3f;
  uiart::DrawMiniCard(b, ghost);
  MiniCard king{150, 96, 128, 180, "K", Suit::Spades};
  king.highlight = true;
  uiart::DrawMiniCard(b, king);
  // The tap point lies just inside the king's lower right corner, which is at 278, 276.
  DrawTap(b, 270, 268);
  // Motion lines from the king towards its ghost.
  for (int i = 0; i < 3; ++i) {
    float y = 92 + 18 * static_cast<float>(i);
    // The lines fill the gap between the king's edge at 278 and the ghost at 330. Each ends 14
    // higher than it starts, and each is 6 shorter in reach than the one above.
    b.Fill(uiart::Solid({uiart::Capsule({292, y + 14}, {318 - 6 * static_cast<float>(i), y}, 3.5f)}),
           Paint::Solid(Fade(kCream, 0.5f)));
  }
  DrawSparkles(b, {{{132, 86, 11}}, {{300, 200, 8}}, {{446, 60, 9}}, {{398, 190, 7}}});
  Shape pill = uiart::RoundRect(340, 262, 150, 56, 28);
  uiart::DrawShadow(b, pill, {0, 3}, 7, 0.45f);
  b.Fill(pill, Paint::Linear(kGoldLight, {0, 262}, kGoldDeep, {0, 318}));
  b.Text("K = 13", {415, 300}, 28, Rgb(60, 36, 6), true);
  return b.Build();
}

// Page 4: covered cards are dimmed, the uncovered bottom row glows.
PictureRef FreeCardsPage() {
  PictureBuilder b("howto/img3", kW, kH);
  DrawTableInset(b, 14);
  // The pyramid's centre is at 214 so that the right side stays clear for the tags.
  const float cw = 84, ch = 118, dx = 96, dy = 62, top = 44, cx = 214;
  const char* ranks[6] = {"8", "J", "3", "5", "Q", "9"};
  const Suit suits[6] = {Suit::Clubs, Suit::Diamonds, Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i <= row; ++i) {
      MiniCard card{cx + (static_cast<float>(i) - static_cast<float>(row) / 2) * dx - cw / 2,
                    top + dy * static_cast<float>(row), cw, ch, ranks[n], suits[n]};
      // The first two rows are covered by the row below them, so they are dimmed; only the last
      // row gets the highlight.
      if (row < 2) card.dim = 0.5f;
      card.highlight = row == 2;
      uiart::DrawMiniCard(b, card);
      ++n;
    }
  // Tags on the right with leader lines to the apex and to the bottom row.
  b.Fill(uiart::Polyline({{cx + cw / 2 + 6, top + 26}, {402, top + 26}}, 2), Paint::Solid(Fade(kCream, 0.5f)));
  DrawTag(b, "Covered", 468, top + 26, 120, false);
  float bottomY = top + dy * 2 + ch / 2;
  b.Fill(uiart::Polyline({{cx + dx + cw / 2 + 8, bottomY}, {410, bottomY}}, 2), Paint::Solid(Fade(kGoldLight, 0.7f)));
  DrawTag(b, "Free", 468, bottomY, 104, true);
  for (int i = 0; i < 3; ++i) {
    float x = cx + (static_cast<float>(i) - 1) * dx;
    Shape tick = uiart::Circle(x, top + dy * 2 + ch + 26, 14);
    uiart::DrawShadow(b, tick, {0, 2}, 4, 0.4f);
    // The gradient spans the disc exactly: its centre is 26 below the cards and its radius 14,
    // hence 12 and 40.
    b.Fill(tick, Paint::Linear(kGoldLight, {0, top + dy * 2 + ch + 12}, kGoldDeep, {0, top + dy * 2 + ch + 40}));
    uiart::DrawIconGlyph(b, "check", {x - 10, top + dy * 2 + ch + 16}, 20.0f / kIconSize, Rgb(30, 60, 50), false);
  }
  return b.Build();
}

// Page 5: draw from the stock onto the waste; undo, shuffle and the gift.
PictureRef StockPage() {
  PictureBuilder b("howto/img4", kW, kH);
  DrawTableInset(b, 15);
  const float cw = 80, ch = 112, sx = 52, wx = 200, y = 54;
  // Counts down so that the front card, with no offset, is drawn last. The two behind it show 3
  // and 6 to the right and above.
  for (int i = 2; i >= 0; --i)
    uiart::DrawMiniCard(b, {sx + 3 * static_cast<float>(i), y - 3 * static_cast<float>(i), cw, ch, "", Suit::Spades, true});
  MiniCard waste{wx, y, cw, ch, "9", Suit::Clubs};
  waste.highlight = true;
  uiart::DrawMiniCard(b, waste);
  // The arc is centred at x 166, the middle of the gap between the stock and the waste.
  Vec2 c{(sx + wx + cw) / 2, y + 32};
  float r = 62, a0 = kPi + 0.62f, a1 = 2 * kPi - 0.72f;
  Shape arrow = uiart::ArcBand(c, r, 5, a0, a1, false);
  Vec2 end = uiart::OnCircle(c, r, a1), dir = uiart::ArcTangent(a1);
  // The head follows the arc's direction at its end and is joined to the same shape, so the shadow
  // and the fill below treat the arrow as one piece.
  arrow.push_back(uiart::ArrowHead(end + dir * 10, dir, 14, 9));
  Vec2 start = uiart::OnCircle(c, r, a0);
  uiart::Append(arrow, uiart::Circle(start.x, start.y, 2.5f));
  uiart::DrawShadow(b, arrow, {0, 2}, 4, 0.4f);
  b.Fill(std::move(arrow), Paint::Solid(kGoldLight));
  // The extra 3 centres the word on the stack, whose middle card is shifted by that much.
  DrawLabel(b, "Stock", sx + 3 + cw / 2, y + ch + 32, 20, kCream);
  DrawLabel(b, "Waste", wx + cw / 2, y + ch + 32, 20, kCream);

  DrawButton(b, "undo", 392, 106, 38);
  DrawButton(b, "shuffle", 486, 106, 38);
  DrawCountBadge(b, 514, 78, "3");
  DrawLabel(b, "Undo", 392, 180, 20, kCream);
  DrawLabel(b, "Shuffle", 486, 180, 20, kCream);

  b.Fill(uiart::Solid({Contour{{40, 232}, {kW - 40, 232}, {kW - 40, 233.5f}, {40, 233.5f}}}),
         Paint::Linear(Fade(kGold, 0), {40, 0}, Fade(kGold, 0.6f), {kW / 2, 0}));
  DrawButton(b, "gift", 130, 318, 44);
  DrawCountBadge(b, 162, 286, "3");
  b.Text("Out of shuffles?", {200, 308}, 24, kGoldLight, true, TextAlign::Left);
  b.Text("A gift gives you 3 more.", {200, 342}, 21, kCream, false, TextAlign::Left);
  return b.Build();
}

// The body text is split into two lines by hand, because each string is drawn with a single call
// at a fixed height.
struct CaptionText {
  const char* title;
  const char* line1;
  const char* line2;
};

PictureRef Caption(int page, const CaptionText& text) {
  const float w = kHowToCaptionWidth, h = kHowToCaptionHeight;
  PictureBuilder b("howto/txt" + std::to_string(page), w, h);
  DrawLabel(b, text.title, w / 2, 42, 31, kGold);
  b.Text(text.line1, {w / 2, 86}, 22, kCream);
  b.Text(text.line2, {w / 2, 118}, 22, kCream);
  for (int i = 0; i < kHowToPages; ++i) {
    // Subtracting 2 centres a row of five markers, from 44 left to 44 right of the middle. Another
    // number of pages needs another middle value.
    float x = w / 2 + (static_cast<float>(i) - 2) * 22;
    if (i == page)
      b.Fill(uiart::RoundRect(x - 9, 157, 18, 8, 4), Paint::Solid(kGold));
    else
      b.Fill(uiart::Circle(x, 161, 4), Paint::Solid(Fade(kCream, 0.35f)));
  }
  return b.Build();
}

}  // namespace

std::vector<PictureRef> MakeHowToIllustrations() {
  return {GoalPage(), PairsPage(), KingPage(), FreeCardsPage(), StockPage()};
}

std::vector<PictureRef> MakeHowToCaptions() {
  // The list is in page order, and the index passed to Caption also marks the current page. Each
  // page needs an entry, since one left out would hold null text.
  const CaptionText texts[kHowToPages] = {
      {"Clear the pyramid", "Remove all 28 pyramid cards to win.", "Each row you empty pays a bonus."},
      {"Pairs that make 13", "Tap or drag two free cards that add up", "to 13. A is 1, J 11, Q 12; suits do not count."},
      {"Kings go alone", "A King is worth 13 by itself:", "tap a free King to take it away."},
      {"Only free cards play", "A card is free when no card lies on it.", "Clear the two cards below to free it."},
      {"Stock, undo and shuffle", "Tap the stock to turn up a new card.", "Undo a move, or shuffle the pyramid."},
  };
  std::vector<PictureRef> out;
  for (int i = 0; i < kHowToPages; ++i) out.push_back(Caption(i, texts[i]));
  return out;
}

}  // namespace velmora
