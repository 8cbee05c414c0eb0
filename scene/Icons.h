#pragma once
// Button glyphs: cream shapes with a soft shadow on a transparent 64 x 64
// picture, meant to sit centred on a round or pill button.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"

namespace velmora {

// Natural side of every icon picture.
inline constexpr float kIconSize = 64;

// Short names of the icons, in the order MakeIcons returns them. The picture
// of short name N is named "icon/N". "sound_on_mark" and "notif_on_mark" are
// drawn in the same 64-unit frame as "sound" and "notif" (the waves of the
// speaker, the ringing lines of the bell), to be shown over them when on.
const std::vector<std::string>& IconNames();

// Every icon, one picture per entry of IconNames.
std::vector<PictureRef> MakeIcons();

// The icon of one short name; null for a name not in IconNames.
PictureRef MakeIcon(std::string_view shortName);

namespace uiart {
// Draws an icon's glyph into another picture: its 64-unit box at topLeft,
// scaled by scale, in ink, with or without its soft shadow. False (and
// nothing drawn) for an unknown name.
bool DrawIconGlyph(PictureBuilder& b, std::string_view shortName, Vec2 topLeft, float scale, Color ink,
                   bool shadow = true);
}  // namespace uiart

}  // namespace velmora
