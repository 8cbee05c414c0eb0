#pragma once
// The pieces of the scene builder, shared between its source files.

#include <functional>
#include <string>

#include "scene/SceneBuilder.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Engine;
class Node;
class CardsCreationScript;
class CardImageManager;
class BackgroundScript;
class BottomPlaceAlignmentScript;
class TopPlaceAlignmentScript;
class BottomBarWidthScript;
class BottomBarManagerScript;
class GameOrientationHandle;
class Card;
class Text;

struct BuildContext {
  Engine& engine;
  const SceneAssets& assets;
  Scene scene;
  Node* managers = nullptr;
  CardsCreationScript* cardsCreation = nullptr;
  CardImageManager* cardImages = nullptr;
  BackgroundScript* background = nullptr;
  Node* backgroundNode = nullptr;
  Node* hiderImage = nullptr;
  // Overlay panels by panel code, as built.
  Node* settingsPanel = nullptr;
  Node* statPanel = nullptr;
  Node* helpPanel = nullptr;
  Node* confirmPanel = nullptr;
  Node* howToPanel = nullptr;
  Node* winPanel = nullptr;
  Node* ratePanel = nullptr;
  Node* homePanel = nullptr;
  Node* exitPanel = nullptr;
  Node* gamePanel = nullptr;

  // What the panels' components reach outside their panel; whole once the
  // managers and the game panel are built.
  PanelAccess Access() const { return {scene.sound, scene.scenes, scene.backGame}; }
};

void BuildManagers(BuildContext& c, Node& root);
void BuildBackground(BuildContext& c, Node& root);
void BuildGamePanel(BuildContext& c, Node& root);
void BuildHomePanel(BuildContext& c, Node& root);
void BuildOverlayPanels(BuildContext& c, Node& root);
void BuildExitPanel(BuildContext& c, Node& root);
void BuildSplashPanel(BuildContext& c, Node& root);
void BuildHiderPanel(BuildContext& c, Node& root);
// The parts every panel's content shares: its title, a pill button with a
// caption, and the round close button in its top right corner.
Text& Title(Node& content, const std::string& text);
Node& Pill(BuildContext& c, Node& parent, const char* name, Vec2 pos, const std::string& caption,
           std::function<void()> fn, bool primary = true);
Node& CloseX(BuildContext& c, Node& content, const char* name, std::function<void()> fn);
// The services' own screens: the house interstitial and the leaderboard.
void BuildServicePanels(BuildContext& c, Node& root);
// Builds one card object (the "card" template) under parent.
Card& MakeCardObject(const ArtCatalog& art, Node& parent);

}  // namespace velmora
