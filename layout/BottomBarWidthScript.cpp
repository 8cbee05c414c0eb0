#include "layout/BottomBarWidthScript.h"

#include "layout/Metrics.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

void BottomBarWidthScript::OnEnable() { FixScaler(); }

void BottomBarWidthScript::FixScaler() {
  if (Prefs(GetEngine().Prefs()).Get(Key::Orient) == 0)
    FixPortraitBar();
  else
    FixLandscapeBar();
}

void BottomBarWidthScript::FixPortraitBar() {
  Node& bar = GetNode();
  bar.SetAnchors({0, 0}, {1, 0});
  bar.SetOffsets({0, 0}, {0, metrics::kBottomBarHeight});
}

void BottomBarWidthScript::FixLandscapeBar() {
  Node& bar = GetNode();
  // The offset from the anchor is kept, so the bar stays on the bottom edge.
  bar.SetAnchors({0.5f, 0}, {0.5f, 0});
  bar.sizeDelta = {metrics::kBottomBarWidthLandscape, metrics::kBottomBarHeight};
}

}  // namespace velmora
