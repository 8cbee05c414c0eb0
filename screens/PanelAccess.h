#pragma once
// The few ways the panels' components reach the rest of the game: the click
// sound, the switchboard and the game panel's close dispatcher. Each answers
// null (or does nothing) while the scene lacks the piece, so a panel can be
// exercised on its own.

namespace velmora {

class AndroidBackGame;
class Node;
class SceneScript;

// Plays the button click through the game's sound manager, when there is one.
void PlayClick();
// The panel switchboard held by MasterScript, or null.
SceneScript* Scenes();
// The close dispatcher on GameScript's screen object, or null.
AndroidBackGame* GameBackHandler();
// Whether a panel exists and is visible on the screen.
bool IsShown(const Node* panel);
// Runs close code i of the game panel's dispatcher, when there is one.
void CloseThroughGamePanel(int i);

}  // namespace velmora
