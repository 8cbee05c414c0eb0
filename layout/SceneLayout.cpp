#include "layout/SceneLayout.h"

#include <algorithm>

#include "game/MasterScript.h"
#include "layout/HomeOrientationHandle.h"
#include "layout/Metrics.h"
#include "layout/OrientationDetector.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {

// Status bar: two rows (texts, then icons) in portrait; one thin row in
// landscape, where the apex card stands close to the top edge.
void LayoutStatusBar(Node& bar, bool landscape, float canvasWidth) {
  bar.sizeDelta = {0, landscape ? metrics::kStatusBarHeightLandscape : metrics::kStatusBarHeight};
  // The three texts: each in a third of the width in portrait (which may be
  // narrow on a tall phone), side by side on the left in landscape.
  const char* texts[] = {"TimeText", "ScoreText", "MovesText"};
  // On a portrait canvas narrower than the reference the texts shrink with
  // it, so the three keep their gaps.
  const float textScale = landscape ? 1.0f : std::min(1.0f, canvasWidth / metrics::kCanvasWidth);
  for (int i = 0; i < 3; ++i) {
    Node* n = bar.Find(texts[i]);
    if (!n) continue;
    n->scale = {textScale, textScale, 1};
    if (landscape) {
      const float x = 0.09f + 0.16f * float(i);
      n->anchorMin = n->anchorMax = {x, 1};
      n->sizeDelta = {200, 44};  // room for "Score: 10000", inside the narrowest canvas's left edge
      n->anchoredPosition = {0, -29};
    } else {
      n->anchorMin = {float(i) / 3, 1};
      n->anchorMax = {float(i + 1) / 3, 1};
      n->sizeDelta = {-8, 44};
      n->anchoredPosition = {0, -38};
    }
  }
  struct Slot {
    const char* name;
    float portraitX, landscapeX;
  };
  const Slot icons[] = {
      {"SoundBtn", 0.11f, 0.66f},
      {"NotifBtn", 0.26f, 0.74f},
      {"LeaderboardBtn", 0.74f, 0.82f},
      {"RestartRunBtn", 0.89f, 0.90f},
  };
  for (const Slot& s : icons) {
    Node* n = bar.Find(s.name);
    if (!n) continue;
    n->anchorMin = n->anchorMax = {landscape ? s.landscapeX : s.portraitX, 1};
    n->anchoredPosition = {0, landscape ? -29.0f : -98.0f};
  }
}

}  // namespace

void SceneLayout::Awake() {
  canvasListener_ = GetEngine().AddCanvasListener([this] { CanvasResized(); });
}

void SceneLayout::OnDestroy() { GetEngine().RemoveCanvasListener(canvasListener_); }

void SceneLayout::CanvasResized() {
  const bool reshaped = ReshapedInPlace();
  // A canvas only taller than the one laid out for, of the same shape,
  // changes nothing here.
  if (GetEngine().Root().Size().x != appliedWidth_ || reshaped) Apply();
  // On a phone the shape changes only with a turn, whose realign lays the
  // factors out; a window resized in place is laid out as if it started so.
  if (reshaped) MasterScript::Instance->FitToShape();
}

bool SceneLayout::ReshapedInPlace() {
  const MasterScript* master = MasterScript::Instance;
  if (!master) return false;
  const double was = heardAspectRatio_;
  heardAspectRatio_ = master->GetAR();
  // The first canvas heard is the start's, which its own realign lays out.
  if (was == 0 || was == heardAspectRatio_) return false;
  return !TurnsLayout(GetEngine().GetDevice().Orientation(), Prefs(GetEngine().Prefs()).Get(Key::Orient));
}

void SceneLayout::Apply() {
  appliedWidth_ = GetEngine().Root().Size().x;
  const Prefs prefs(GetEngine().Prefs());
  const bool landscape = prefs.Get(Key::Orient) == 1;
  if (statusBar) LayoutStatusBar(*statusBar, landscape, appliedWidth_);
  // Over the middle of the pyramid, which stands left of centre in landscape.
  const float side = prefs.Get(Key::LeftHand) != 0 ? 1.0f : -1.0f;
  if (rowImage)
    rowImage->SetLocalPosition(landscape
                                   ? Vec3{side * metrics::kPyramidOffsetLandscape, metrics::kRowFlashYLandscape, 0}
                                   : Vec3{0, metrics::kRowFlashY, 0});
  for (const OrientedPlacement& p : placements) {
    p.node->anchoredPosition = landscape ? p.landscapePos : p.portraitPos;
    p.node->sizeDelta = landscape ? p.landscapeSize : p.portraitSize;
    if (p.portraitPicture && p.landscapePicture)
      if (auto* img = p.node->GetComponent<Image>()) img->picture = landscape ? p.landscapePicture : p.portraitPicture;
  }
  if (home)
    if (auto* h = home->GetComponent<HomeOrientationHandle>()) h->AlignObjects();
}

}  // namespace velmora
