#include "layout/GameOrientationHandle.h"

#include <algorithm>

#include "game/MasterScript.h"
#include "layout/LayoutFactors.h"
#include "layout/Metrics.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

void GameOrientationHandle::Awake() {
  canvasListener_ = GetEngine().AddCanvasListener([this] { CanvasResized(); });
}

void GameOrientationHandle::OnDestroy() { GetEngine().RemoveCanvasListener(canvasListener_); }

void GameOrientationHandle::CanvasResized() {
  if (GetEngine().Root().Size() != fitted_) AlignObjects();
}

void GameOrientationHandle::AlignObjects() {
  fitted_ = GetEngine().Root().Size();
  const int o = Prefs(GetEngine().Prefs()).Get(Key::Orient);
  if (o == 1)
    AlignInLandscape();
  else if (o == 0)
    AlignInPortrait();
}

void GameOrientationHandle::AlignInPortrait() {
  const MasterScript* master = MasterScript::Instance;
  if (!master) return;
  // The whole table shrinks evenly on tall screens, so cards and buttons keep
  // their shape, and always enough that the table (as wide as the portrait
  // canvas) fits the canvas's width.
  const float fit = std::min(1.0f, GetEngine().Root().Size().x / metrics::kCanvasWidth);
  const float g = std::min(PortraitFactorsFor(master->GetAR()).gamePanel, fit);
  for (Node* n : scalable)
    if (n) GetEngine().Tween().ScaleTo(*n, {g, g, 0}, 0);
}

void GameOrientationHandle::AlignInLandscape() {
  for (Node* n : scalable)
    if (n) GetEngine().Tween().ScaleTo(*n, {1, 1, 0}, 0);
}

}  // namespace velmora
