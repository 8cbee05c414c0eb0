/*
 * Feeds queued presses, moves and releases to a booted engine and checks which node hears of them
 * and in what order. MakeBox puts an Image, which the pointer can hit, and a Probe, which logs the
 * calls, on the same node. Press, Move and Release queue one event and step one frame, so
 * consecutive events are handled in separate frames. Boxes are placed in canvas units from the
 * centre, but pointer positions are screen pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Ui.h"
#include "tests/platform/EngineFixture.h"

namespace velmora {
namespace {

// Logs every pointer notification it gets.
class Probe : public Component, public PointerTarget {
 public:
  std::vector<std::string> log;
  void OnPointerDown(const PointerEvent&) override { log.push_back("down"); }
  void OnBeginDrag(const PointerEvent&) override { log.push_back("begin"); }
  void OnDrag(const PointerEvent&) override { log.push_back("drag"); }
  void OnEndDrag(const PointerEvent&) override { log.push_back("end"); }
  void OnPointerUp(const PointerEvent&) override { log.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
  void OnPointerEnter() override { log.push_back("enter"); }
  void OnPointerExit() override { log.push_back("exit"); }
};

struct InputTest : ::testing::Test {
  testing::EngineFixture f;
  // Screen 720x1280 at canvas scale 1: canvas centre is pixel (360, 640).
  Probe& MakeBox(const char* name, Vec2 pos, Vec2 size) {
    Node& n = f.engine.Root().AddChild(name);
    n.sizeDelta = size;
    n.SetLocalPosition({pos.x, pos.y, 0});
    n.AddComponent<Image>();
    return n.AddComponent<Probe>();
  }
  void Press(Vec2 p) { f.engine.Pointer().QueuePress(p); f.Frames(1); }
  void Move(Vec2 p) { f.engine.Pointer().QueueMove(p); f.Frames(1); }
  void Release(Vec2 p) { f.engine.Pointer().QueueRelease(p); f.Frames(1); }
};

TEST_F(InputTest, TheTopmostObjectUnderThePointerGetsThePress) {
  Probe& below = MakeBox("below", {0, 0}, {200, 200});
  Probe& above = MakeBox("above", {50, 0}, {200, 200});
  f.engine.Boot();
  // Pixel 380 is canvas x = 20; "below" spans -100 to 100 and "above" -50 to 150, so both contain
  // it.
  Press({380, 640});  // inside both
  Release({380, 640});
  EXPECT_TRUE(below.log.empty());
  EXPECT_EQ(above.log, (std::vector<std::string>{"down", "up", "click"}));

  // Among siblings the last one is on top, so this alone hands the next press to "below".
  below.GetNode().SetAsLastSibling();
  Press({380, 640});
  EXPECT_EQ(below.log.front(), "down");
}

TEST_F(InputTest, ParentsHandlerReceivesPressesOnItsChildImages) {
  Node& card = f.engine.Root().AddChild("card");
  card.sizeDelta = {90, 126};
  Probe& probe = card.AddComponent<Probe>();
  Node& face = card.AddChild("face");
  // Anchors at the parent's corners with a zero sizeDelta stretch the face over the whole card.
  // The card has no Image itself, so the press hits the face and goes up to the Probe on its
  // parent.
  face.anchorMin = {0, 0};
  face.anchorMax = {1, 1};
  face.sizeDelta = {0, 0};
  face.AddComponent<Image>();
  f.engine.Boot();
  Press({360, 640});
  EXPECT_EQ(probe.log, (std::vector<std::string>{"down"}));
}

TEST_F(InputTest, HiddenAndNonTargetGraphicsDoNotTakeThePress) {
  Probe& target = MakeBox("target", {0, 0}, {200, 200});
  Probe& hidden = MakeBox("hidden", {0, 0}, {200, 200});
  hidden.GetNode().SetActive(false);
  // As the last sibling the label lies over the target, and would take the press if texts were
  // hit.
  Node& text = f.engine.Root().AddChild("label");
  text.sizeDelta = {200, 200};
  text.AddComponent<Text>();  // texts let the pointer through
  f.engine.Boot();
  Press({360, 640});
  EXPECT_EQ(target.log, (std::vector<std::string>{"down"}));
  EXPECT_TRUE(hidden.log.empty());
}

TEST_F(InputTest, TheDragThresholdSeparatesAPressFromADrag) {
  Probe& p = MakeBox("box", {0, 0}, {400, 400});
  f.engine.Boot();
  Press({360, 640});
  Move({365, 640});  // 5 px: still a press
  Release({365, 640});
  EXPECT_EQ(p.log, (std::vector<std::string>{"down", "up", "click"}));

  p.log.clear();
  Press({360, 640});
  // Reaching the threshold exactly is enough: this move gives both "begin" and the first "drag",
  // the next one the second "drag". The click still follows a drag when the release is over the
  // same box.
  Move({360 + Input::kDragThreshold, 640});
  Move({400, 640});
  Release({400, 640});
  EXPECT_EQ(p.log, (std::vector<std::string>{"down", "begin", "drag", "drag", "end", "up", "click"}));
}

TEST_F(InputTest, AButtonClicksOnlyWhenReleasedOverItself) {
  Node& n = f.engine.Root().AddChild("btn");
  n.sizeDelta = {100, 100};
  n.AddComponent<Image>();
  int clicks = 0;
  n.AddComponent<Button>().onClick = [&] { ++clicks; };
  f.engine.Boot();
  Press({360, 640});
  Release({360, 640});
  Press({360, 640});
  // The button covers pixels 310 to 410 across and 590 to 690 down, so this release misses it and
  // the second press gives no click.
  Release({600, 100});  // released elsewhere
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ATargetDestroyedWhileHeldGetsNoMoreEvents) {
  Probe& p = MakeBox("box", {0, 0}, {400, 400});
  f.engine.Boot();
  Press({360, 640});
  // From here on p may dangle, so the test cannot look at its log and checks just that the node is
  // gone.
  p.GetNode().Destroy();
  f.Frames(1);
  Move({420, 640});  // would be a drag; the target is gone
  Release({420, 640});
  SUCCEED() << "no use of the freed target (checked by the sanitizers)";
  EXPECT_EQ(f.engine.Root().ChildCount(), 0);
}

TEST_F(InputTest, HoverEntersAndLeavesTargetsOnlyWhileNoButtonIsHeld) {
  Probe& left = MakeBox("left", {-200, 0}, {200, 200});
  Probe& right = MakeBox("right", {200, 0}, {200, 200});
  f.engine.Boot();
  // Canvas x = -200 is pixel 160 and x = 200 is pixel 560.
  Move({160, 640});  // over the left box
  Move({165, 640});  // still over it: no second enter
  Move({560, 640});  // across to the right one
  EXPECT_EQ(left.log, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(right.log, (std::vector<std::string>{"enter"}));
  EXPECT_EQ(f.engine.Pointer().Hovered(), &right);
  // A press ends the hover; dragging over the other box enters nothing.
  Press({560, 640});
  // The box that took the press keeps the drag though the pointer is now over the other one. The
  // "exit" before "down" in its log comes from the press, not from this move.
  Move({160, 640});
  EXPECT_EQ(left.log, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(right.log, (std::vector<std::string>{"enter", "exit", "down", "begin", "drag"}));
  EXPECT_EQ(f.engine.Pointer().Hovered(), nullptr);
}

TEST_F(InputTest, AHoveredButtonGrowsShowsTheHandAndShrinksBack) {
  struct Case {
    const char* name;
    bool interactable, showsHand, hand;
  };
  // The last column is the expected result: the hand, and with it the growth, needs both
  // interactable and showsHand.
  const Case cases[] = {
      {"a live button", true, true, true},
      {"a button switched off", false, true, false},
      {"a backdrop", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& n = f.engine.Root().AddChild("btn");
    n.sizeDelta = {100, 100};
    n.AddComponent<Image>();
    Button& b = n.AddComponent<Button>();
    b.interactable = c.interactable;
    b.showsHand = c.showsHand;
    f.engine.Boot();
    f.Frames(1);
    Move({360, 640});
    EXPECT_EQ(f.engine.Pointer().HoverShowsHand(), c.hand);
    EXPECT_EQ(n.scale.x > 1.0f, c.hand) << "grown while hovered";
    Move({700, 100});
    EXPECT_FALSE(f.engine.Pointer().HoverShowsHand());
    EXPECT_FLOAT_EQ(n.scale.x, 1.0f);
    // Hidden while hovered, it comes back at its own size.
    Move({360, 640});
    n.SetActive(false);
    // The pointer does not move here; the hover has to end because the node under it was hidden.
    f.Frames(1);
    EXPECT_FLOAT_EQ(n.scale.x, 1.0f);
    EXPECT_FALSE(f.engine.Pointer().HoverShowsHand());
    // Removed before the next case, so that one button at a time lies under the pointer at the
    // centre.
    n.Destroy();
    f.Frames(1);
  }
}

}  // namespace
}  // namespace velmora
