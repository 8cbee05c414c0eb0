#pragma once
// The layout of the objects the table's layout components leave alone: the
// status bar's rows, the row flash, the panels placed per orientation, and the
// home screen. MasterScript's realign runs it with the rest of the layout; a
// canvas that changes width or shape on its own (a window resized) it follows
// through the engine's canvas listener.

#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

namespace velmora {

class Node;

// Where an object stands in each orientation (anchored position and size).
struct OrientedPlacement {
  Node* node;
  Vec2 portraitPos, portraitSize, landscapePos, landscapeSize;
  // Pictures drawn for each shape, for images that must not be stretched.
  PictureRef portraitPicture = nullptr, landscapePicture = nullptr;
};

class SceneLayout : public Component {
 public:
  Node* statusBar = nullptr;
  Node* rowImage = nullptr;
  Node* home = nullptr;
  std::vector<OrientedPlacement> placements;

  // Follows the canvas's width through the engine's canvas listener, and a
  // new shape without a turn with the realign's factor steps: the
  // orientation comes with a realign.
  void Awake() override;
  void OnDestroy() override;
  // Lays the objects out for the stored orientation and the canvas's width.
  void Apply();

 private:
  void CanvasResized();
  // Whether the screen's aspect ratio changed since the last canvas heard,
  // with no turn coming to lay it out.
  bool ReshapedInPlace();

  float appliedWidth_ = 0;
  double heardAspectRatio_ = 0;
  int canvasListener_ = 0;
};

}  // namespace velmora
