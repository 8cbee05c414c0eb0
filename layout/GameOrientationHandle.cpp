#include "layout/GameOrientationHandle.h"

#include "game/MasterScript.h"
#include "layout/LayoutFactors.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

void GameOrientationHandle::AlignObjects() {
  const int o = Prefs(GetEngine().Prefs()).Get(Key::Orient, 0);
  if (o == 1)
    AlignInLandscape();
  else if (o == 0)
    AlignInPortrait();
}

void GameOrientationHandle::AlignInPortrait() {
  const MasterScript* master = MasterScript::Instance;
  if (!master) return;
  // Only the width shrinks on tall screens.
  const float g = PortraitFactorsFor(master->GetAR()).gamePanel;
  for (Node* n : scalable)
    if (n) GetEngine().Tween().ScaleTo(*n, {g, 1, 0}, 0);
}

void GameOrientationHandle::AlignInLandscape() {
  for (Node* n : scalable)
    if (n) GetEngine().Tween().ScaleTo(*n, {1, 1, 0}, 0);
}

}  // namespace velmora
