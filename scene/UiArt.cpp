/*
 * Collects the generated interface pictures into one flat list, group after group, and finds a
 * picture in such a list by its name.
 */
#include "scene/UiArt.h"

namespace velmora {

std::vector<PictureRef> MakeUiWidgets() {
  return {MakeRoundButton(),
          MakePillButton(true),
          MakePillButton(false),
          MakePanel(kPanelWidth, kPanelHeight),
          MakeDim(),
          MakeTopBar(),
          MakeBottomBar(),
          MakeToggle(true),
          MakeToggle(false),
          MakeMarker(),
          MakeMarkerRing(),
          MakeBadge(),
          MakeStar(true),
          MakeStar(false),
          MakeLogo(),
          MakeWinLight()};
}

std::vector<PictureRef> MakeUiArt() {
  std::vector<PictureRef> all;
  for (auto&& part : {MakeBackgroundSwatches(), MakeIcons(), MakeUiWidgets(), MakeRowFlashFrames(),
                      MakeHowToIllustrations(), MakeHowToCaptions()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Searches from the front, so the first of two pictures with the same name wins. Null entries are
// skipped, and a name that is not found gives null, which callers must expect.
PictureRef FindArt(const std::vector<PictureRef>& pictures, std::string_view name) {
  for (const PictureRef& p : pictures)
    if (p && p->name == name) return p;
  return nullptr;
}

}  // namespace velmora
