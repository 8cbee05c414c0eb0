#pragma once
// Builds the whole scene: the panels and their controls, the table, the card
// template, the managers, and the wiring of every button.

#include <vector>

#include "layout/SceneLayout.h"
#include "platform/Audio.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"
#include "scene/ArtCatalog.h"
#include "scene/Clips.h"
#include "screens/AppSettings.h"

namespace velmora {

class Engine;
class Node;
class MasterScript;
class GameScript;
class SceneScript;
class DeckManager;
class SoundManagerScript;
class AndroidBackGame;
class AndroidBackHome;
class RowAnimationScript;
class HowToScript;
class SettingScript;
class StatPanel;
class RateScript;
class WinScript;
class KeyboardScript;
class HintScript;
class GameSaveScript;

// What the scene is made from; built once per process.
struct SceneAssets {
  ArtCatalog art;
  GameClips clips;
  AppSettings settings;
  // The music is made only when it will play: it takes a while to make.
  static SceneAssets Make(bool withMusic = false);
  // Without any clip, for a host that makes them after its first frame and
  // gives them to the scene with AttachClips.
  static SceneAssets MakeSilent();
};

// Handles to the parts tests and the driver look at.
struct Scene {
  Node* root = nullptr;
  MasterScript* master = nullptr;
  GameScript* game = nullptr;
  SceneScript* scenes = nullptr;
  DeckManager* deck = nullptr;
  SoundManagerScript* sound = nullptr;
  AndroidBackGame* backGame = nullptr;
  AndroidBackHome* backHome = nullptr;
  RowAnimationScript* rows = nullptr;
  HowToScript* howTo = nullptr;
  SettingScript* settings = nullptr;
  StatPanel* stats = nullptr;
  RateScript* rate = nullptr;
  WinScript* win = nullptr;
  HintScript* hint = nullptr;
  Node* splash = nullptr;
  KeyboardScript* keyboard = nullptr;
  GameSaveScript* saver = nullptr;
  // Objects laid out differently in landscape, applied by the scene's layout.
  std::vector<OrientedPlacement> layoutPlacements;
};

struct SceneOptions {
  // Start on the table (no splash, no home screen): for tests.
  bool startOnTable = false;
};

// Builds the scene under the engine's canvas; call engine.Boot() afterwards.
Scene BuildScene(Engine& engine, const SceneAssets& assets, const SceneOptions& options = {});

// Gives the scene's sound player its clips (BuildScene gives it the assets').
void AttachClips(const Scene& scene, const GameClips& clips);

}  // namespace velmora
