/*
 * Drives the tween service through whole engine frames and checks where a node ends up. A tween
 * call leaves the node as it was, and the change shows after Frames() has run updates, so the
 * order is call, frames, expectation. The frame counts rest on a step of about 1/60 s: three
 * frames cover half of a 0.1 s move.
 */
#include <gtest/gtest.h>

#include "platform/Node.h"
#include "tests/platform/EngineFixture.h"

namespace velmora {
namespace {

struct TweenTest : ::testing::Test {
  testing::EngineFixture f;
  // Declared after f because its initializer uses the engine, so the node already exists when
  // SetUp boots it.
  Node& node = f.engine.Root().AddChild("n");
  void SetUp() override { f.engine.Boot(); }
};

TEST_F(TweenTest, ZeroDurationLandsAtTheNextUpdateInCallOrder) {
  f.engine.Tween().MoveLocal(node, {10, 20, 0}, 0);
  f.engine.Tween().MoveLocal(node, {30, 40, 0}, 0);
  EXPECT_EQ(node.LocalPosition(), (Vec3{0, 0, 0}));  // not inside the call
  f.Frames(1);
  EXPECT_EQ(node.LocalPosition(), (Vec3{30, 40, 0}));  // the later call wins
}

TEST_F(TweenTest, ANewMoveReplacesTheOneRunningOnTheObject) {
  f.engine.Tween().MoveLocal(node, {100, 0, 0}, 0.1);
  f.Frames(2);
  f.engine.Tween().MoveLocal(node, {-50, 0, 0}, 0.05);
  f.engine.Tween().ScaleTo(node, {2, 2, 1}, 0.2);  // another property runs on
  f.Frames(12);
  EXPECT_FLOAT_EQ(node.LocalPosition().x, -50);
  EXPECT_FLOAT_EQ(node.scale.x, 2);
}

TEST_F(TweenTest, MoveReachesItsTargetAfterItsDuration) {
  f.engine.Tween().MoveLocal(node, {60, 0, 0}, 0.1, Ease::Linear);
  f.Frames(3);
  EXPECT_NEAR(node.LocalPosition().x, 30, 0.5);
  f.Frames(3);
  EXPECT_FLOAT_EQ(node.LocalPosition().x, 60);
  EXPECT_FALSE(f.engine.Tween().Active());
}

TEST_F(TweenTest, TurnTakesTheShortWayAndWholeTurnsLeaveTheObjectUpright) {
  node.rotation = 0;
  f.engine.Tween().RotateTo(node, -720, 0.2);
  f.Frames(6);
  // Six frames are half of the 0.2 s, so this looks at the node in mid-turn: -720 must not spin it
  // on the way.
  EXPECT_NEAR(node.rotation, 0, 1e-3);
  f.engine.Tween().RotateTo(node, 270, 0.2, Ease::Linear);  // -90 the short way
  f.Frames(6);
  // Halfway along -90 is -45; the long way round would show about +135 here.
  EXPECT_NEAR(node.rotation, -45, 1.0);
  f.Frames(10);
  // Adding 360 before fmod lets -90 and 270 both pass as the same angle.
  EXPECT_NEAR(std::fmod(node.rotation + 360, 360), 270, 1e-3);
}

TEST_F(TweenTest, KillStopsWhereTheObjectStands) {
  f.engine.Tween().MoveLocal(node, {100, 0, 0}, 1.0, Ease::Linear);
  f.Frames(30);
  f.engine.Tween().Kill(node);
  const float x = node.LocalPosition().x;
  f.Frames(60);
  EXPECT_FLOAT_EQ(node.LocalPosition().x, x);
}

TEST_F(TweenTest, ADestroyedObjectsTweensEndWithIt) {
  Node& doomed = f.engine.Root().AddChild("doomed");
  f.engine.Tween().MoveLocal(doomed, {100, 0, 0}, 1.0);
  f.engine.Tween().ScaleTo(doomed, {2, 2, 1}, 1.0);
  doomed.Destroy();
  f.Frames(2);  // must not touch freed memory (run under the sanitizers)
  EXPECT_FALSE(f.engine.Tween().Active());
}

}  // namespace
}  // namespace velmora
