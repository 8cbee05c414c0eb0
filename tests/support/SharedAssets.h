#pragma once
// The scene's pictures and sounds, made once for all the tests of a program:
// making them is the slow part of building a scene.

#include "scene/SceneBuilder.h"

namespace velmora::testing {

inline const SceneAssets& SharedAssets() {
  static const SceneAssets assets = SceneAssets::Make();
  return assets;
}

}  // namespace velmora::testing
