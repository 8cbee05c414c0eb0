/*
 * Scales the first child of the bar: to 1 in landscape, and in portrait by a factor looked up from
 * the master's GetAR value, if there is one.
 */
#include "layout/BottomBarManagerScript.h"

#include "game/MasterScript.h"
#include "layout/LayoutFactors.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "prefs/Prefs.h"

namespace velmora {

void BottomBarManagerScript::AlignBottomBar() {
  const MasterScript* master = MasterScript::Instance;
  if (!master) return;
  const double a = master->GetAR();
  if (Prefs(GetEngine().Prefs()).Get(Key::Orient) != 0)
    AlignForLand(a);
  else
    AlignForPort(a);
}

void BottomBarManagerScript::AlignForPort(double AR) {
  Node* content = Content();
  const auto f = PortraitFactorsFor(AR).bottomBar;
  if (content && f) content->scale = {*f, *f, 0};
}

void BottomBarManagerScript::AlignForLand(double) {
  if (Node* content = Content()) content->scale = {1, 1, 0};
}

void BottomBarManagerScript::FitToShape() {
  // Must come first: without a portrait factor AlignForPort writes nothing, and the scale of the
  // former size would stay.
  sceneScale_.Restore(Content());
  AlignBottomBar();
}

Node* BottomBarManagerScript::Content() { return sceneScale_.Keep(GetNode().Child(0)); }

}  // namespace velmora
