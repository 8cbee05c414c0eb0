#pragma once
// The scene's pictures and sounds, made once for all the tests of a program:
// making them is the slow part of building a scene.

#include "scene/SceneBuilder.h"

namespace velmora::testing {

inline const SceneAssets& SharedAssets() {
  // Never destroyed: taking thousands of drawing operations apart at exit
  // costs every test process time and shows nothing.
  static const SceneAssets* const assets = new SceneAssets(SceneAssets::Make());
  return *assets;
}

}  // namespace velmora::testing
