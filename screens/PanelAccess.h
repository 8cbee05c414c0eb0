#pragma once
// The few ways the panels' components reach the rest of the game: the click
// sound, the switchboard and the game panel's close dispatcher. The scene
// builder hands each component its PanelAccess; a piece left null does
// nothing, so a panel can be exercised on its own.

namespace velmora {

class AndroidBackGame;
class Node;
class SceneScript;
class SoundManagerScript;

struct PanelAccess {
  SoundManagerScript* sound = nullptr;
  // The panel switchboard.
  SceneScript* scenes = nullptr;
  // The close dispatcher on the game panel.
  AndroidBackGame* gameBack = nullptr;

  // Plays the button click, when there is a sound manager.
  void PlayClick() const;
  // Runs close code i of the game panel's dispatcher, when there is one.
  void CloseThroughGamePanel(int i) const;
};

// Whether a panel exists and is visible on the screen.
bool IsShown(const Node* panel);

}  // namespace velmora
