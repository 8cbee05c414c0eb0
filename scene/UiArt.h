#pragma once
// The pictures of the game's screens other than the cards: table
// backgrounds, buttons, panels, bars, toggles, markers, stars, the logo and
// the row-cleared flash. Every picture is a vector drawing built in code at
// its natural size (canvas units) and named for lookup; the icons and the
// how-to pages have headers of their own, included here.

#include <string_view>
#include <vector>

#include "layout/Metrics.h"
#include "platform/Picture.h"
#include "scene/HowToArt.h"
#include "scene/Icons.h"

namespace velmora {

// Natural sizes of the screen art, in canvas units.
inline constexpr float kBackgroundWidth = metrics::kCanvasWidth;
inline constexpr float kBackgroundHeight = metrics::kCanvasHeight;
inline constexpr float kSwatchSize = 110;
inline constexpr float kRoundButtonSize = 96;
inline constexpr float kPillWidth = 320;
inline constexpr float kPillHeight = 96;
inline constexpr float kPanelWidth = 600;
inline constexpr float kPanelHeight = 800;
inline constexpr float kPanelShadowMargin = 24;
inline constexpr float kToggleWidth = 120;
inline constexpr float kToggleHeight = 64;
inline constexpr float kMarkerSize = 64;
inline constexpr float kMarkerRingSize = 130;
inline constexpr float kBadgeSize = 44;
inline constexpr float kStarSize = 96;
inline constexpr float kLogoWidth = 560;
inline constexpr float kLogoHeight = 260;
inline constexpr float kAppIconSize = 160;
inline constexpr float kFlashWidth = metrics::kCanvasWidth;
inline constexpr float kFlashHeight = 140;
inline constexpr float kBarWidth = metrics::kCanvasWidth;
inline constexpr float kTopBarHeight = 84;

// The table backgrounds, indexed by background code: "bg/0" classic green
// felt, "bg/1" deep ocean teal, "bg/2" burgundy velvet, "bg/3" midnight
// slate. 720 x 1280, opaque, built from radial light so that they also look
// right stretched to a landscape screen.
std::vector<PictureRef> MakeBackgrounds();
inline constexpr int kBackgroundCount = 4;
// Background `index` of those, or no picture outside 0..kBackgroundCount-1.
PictureRef MakeTableBackground(int index);
// Rounded-square previews of the backgrounds for the settings buttons,
// "bgswatch/0" onwards, one per background, 110 x 110.
std::vector<PictureRef> MakeBackgroundSwatches();

// "ui/button_round": a glossy round button base with a gold rim, 96 x 96.
PictureRef MakeRoundButton();
// "ui/button_pill" (gold, for primary actions) or "ui/button_pill_secondary"
// (dark glass with a cream outline), 320 x 96 by default. Another size gets
// "_<w>x<h>" after the name, so pictures of different sizes never share one.
PictureRef MakePillButton(bool primary, float w = kPillWidth, float h = kPillHeight);
// A panel card of the given size with a soft shadow, a deep teal body and a
// gold border: "ui/panel" at 600 x 800, "ui/panel_<w>x<h>" at other sizes.
// The card stands kPanelShadowMargin inside the picture on every side; the
// margin holds its shadow.
PictureRef MakePanel(float w, float h);
// "ui/dim": the dark translucent backdrop behind a panel, 720 x 1280.
PictureRef MakeDim();
// "ui/topbar" (720 x 84) and "ui/bottombar" (720 x 89): translucent dark
// bars with a gold hairline on the table side, meant to be stretched across.
PictureRef MakeTopBar();
PictureRef MakeBottomBar();
// "ui/toggle_on" / "ui/toggle_off": a switch, 120 x 64. The on picture
// covers the off picture wherever that one has ink, so it can be shown over it.
PictureRef MakeToggle(bool on);
// "ui/marker": a gold tick badge marking the chosen face set, 64 x 64.
PictureRef MakeMarker();
// "ui/marker_ring": a glowing gold ring around a chosen swatch, 130 x 130.
PictureRef MakeMarkerRing();
// "ui/badge": the small coral disc behind a count label, 44 x 44.
PictureRef MakeBadge();
// "ui/star_on" (bevelled gold) or "ui/star_off" (grey outline), 96 x 96.
PictureRef MakeStar(bool on);
// "ui/logo": the emblem (a pyramid of cards) over the word "Velmora" and a
// small "PYRAMID SOLITAIRE" line, gold on transparent, 560 x 260.
PictureRef MakeLogo();
// "ui/app_icon": the logo's emblem on a rounded felt tile with a gold rim,
// 160 x 160: the window's and the desktop's icon.
PictureRef MakeAppIcon();

// "flash/0" .. "flash/7": a warm light sweep with sparkles over an emptied
// row, 720 x 140, meant to run at 0.06 s a frame; the first and last frames
// are faint so that the loop joins softly.
std::vector<PictureRef> MakeRowFlashFrames();
// "win/light": a golden bloom with soft rays, for the win.
PictureRef MakeWinLight();

// Every "ui/..." picture above at its natural size ("ui/panel" at 600 x 800).
std::vector<PictureRef> MakeUiWidgets();
// All the screen art but the backgrounds: swatches, icons, widgets, flash
// frames, how-to illustrations and captions.
std::vector<PictureRef> MakeUiArt();
// The picture of that name in the list, or null.
PictureRef FindArt(const std::vector<PictureRef>& pictures, std::string_view name);

}  // namespace velmora
