/*
 * Scales one overlay's content by the portrait factor for the screen's aspect ratio, or to 1 in
 * landscape. Both paths fetch the node through Scalable(), so its scene scale is recorded before
 * the first overwrite.
 */
#include "layout/HelpOrientationHandle.h"

#include "game/MasterScript.h"
#include "layout/LayoutFactors.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

void HelpOrientationHandle::AlignObjects() {
  const int o = Prefs(GetEngine().Prefs()).Get(Key::Orient);
  if (o == 1)
    AlignInLandscape();
  else if (o == 0)
    AlignInPortrait();
}

void HelpOrientationHandle::AlignInPortrait() {
  const MasterScript* master = MasterScript::Instance;
  Node* content = Scalable();
  if (!content || !master) return;
  if (const auto h = PortraitFactorsFor(master->GetAR()).overlay) content->scale = {*h, *h, 0};
}

void HelpOrientationHandle::AlignInLandscape() {
  if (Node* content = Scalable()) content->scale = {1, 1, 0};
}

void HelpOrientationHandle::FitToShape() {
  // Needed because a ratio such as 1.80 has no overlay factor, so AlignInPortrait would leave the
  // previous shape's scale standing.
  sceneScale_.Restore(Scalable());
  AlignObjects();
}

Node* HelpOrientationHandle::Scalable() { return sceneScale_.Keep(scalable); }

}  // namespace velmora
