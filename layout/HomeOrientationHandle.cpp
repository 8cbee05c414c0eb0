/*
 * Positions the home logo and button group through zero-length tweens, while the logo's scale is
 * written directly. AlignObjects queues a parking position for both nodes first and the placement
 * for the stored orientation after it.
 */
#include "layout/HomeOrientationHandle.h"

#include "game/MasterScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopCentre{0.5f, 1};
constexpr Vec2 kLeftMiddle{0, 0.5f};
constexpr Vec2 kRightMiddle{1, 0.5f};
constexpr double kTallScreen = 2.0;
constexpr float kTallLogoScale = 0.9f;

// Moves, then re-anchors; both land at the next tween update in this order,
// so the position becomes the offset from the new anchor.
void PlaceAt(Tweens& tweens, Node* node, Vec3 position, Vec2 anchor) {
  if (!node) return;
  tweens.MoveLocal(*node, position, 0);
  tweens.AnchorsTo(*node, anchor, anchor, 0);
}

}  // namespace

void HomeOrientationHandle::AlignObjects() {
  const int o = Prefs(GetEngine().Prefs()).Get(Key::Orient);
  // Leaves before the reset: any other value would park both nodes at x 5000 with no placement to
  // follow.
  if (o != 0 && o != 1) return;
  ResetKidsToDefault();
  if (o == 1)
    AlignInLandscape();
  else
    AlignInPortrait();
}

void HomeOrientationHandle::ResetKidsToDefault() {
  Tweens& tweens = GetEngine().Tween();
  PlaceAt(tweens, Logo, {5000, 0, 0}, kCentre);
  PlaceAt(tweens, BtnGrp, {5000, 0, 0}, kCentre);
}

void HomeOrientationHandle::AlignInPortrait() {
  Tweens& tweens = GetEngine().Tween();
  PlaceAt(tweens, Logo, {0, -270, 0}, kTopCentre);
  PlaceAt(tweens, BtnGrp, {0, -165, 0}, kCentre);
  const MasterScript* master = MasterScript::Instance;
  // A ratio of exactly 2.0 already counts as tall and gives 0.9; without a master the logo gets
  // full size.
  const float s = master && master->GetAR() >= kTallScreen ? kTallLogoScale : 1.0f;
  if (Logo) Logo->scale = {s, s, 0};
}

void HomeOrientationHandle::AlignInLandscape() {
  Tweens& tweens = GetEngine().Tween();
  // Offsets count from the anchors, so 345 lies right of the parent's left edge and -243 left of
  // its right edge, whatever the width.
  PlaceAt(tweens, Logo, {345, 0, 0}, kLeftMiddle);
  PlaceAt(tweens, BtnGrp, {-243, 0, 0}, kRightMiddle);
  if (Logo) Logo->scale = {1, 1, 0};
}

}  // namespace velmora
