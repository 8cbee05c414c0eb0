#include "scene/SceneLayout.h"

#include "layout/HomeOrientationHandle.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"

namespace velmora {

namespace {

// Status bar: two rows (texts, then icons) in portrait; one thin row in
// landscape, where the apex card stands close to the top edge.
void LayoutStatusBar(Node& bar, bool landscape) {
  bar.sizeDelta = {0, landscape ? 58.0f : 132.0f};
  struct Slot {
    const char* name;
    float portraitX, portraitY, landscapeX;
  };
  const Slot slots[] = {
      {"TimeText", 1 / 6.0f, -38, 0.09f},        {"ScoreText", 0.5f, -38, 0.25f},
      {"MovesText", 5 / 6.0f, -38, 0.41f},       {"SoundBtn", 0.11f, -98, 0.66f},
      {"NotifBtn", 0.26f, -98, 0.74f},           {"LeaderboardBtn", 0.74f, -98, 0.82f},
      {"RestartRunBtn", 0.89f, -98, 0.90f},
  };
  for (const Slot& s : slots) {
    Node* n = bar.Find(s.name);
    if (!n) continue;
    const float x = landscape ? s.landscapeX : s.portraitX;
    n->anchorMin = n->anchorMax = {x, 1};
    n->anchoredPosition = {0, landscape ? -29.0f : s.portraitY};
  }
}

}  // namespace

void SceneLayout::Update() {
  const int orient = GetEngine().Prefs().GetInt("Orient");
  if (orient != applied_) Apply(orient);
}

void SceneLayout::Apply(int orient) {
  applied_ = orient;
  const bool landscape = orient == 1;
  if (statusBar) LayoutStatusBar(*statusBar, landscape);
  // Over the middle of the pyramid, which stands left of centre in landscape.
  const bool leftHand = GetEngine().Prefs().GetInt("LeftHand") != 0;
  if (rowImage) rowImage->SetLocalPosition(landscape ? Vec3{leftHand ? 180.0f : -180.0f, 60, 0} : Vec3{0, 210, 0});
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
