#pragma once
// Keyboard play: the focus ring over the table's free cards, the stock and
// the waste (arrows), the keys of the table's buttons (D draw, U or Ctrl+Z
// undo, N new game, F1 the rules), Tab through the controls of the panel on
// top and Enter or Space to press what the ring is on, F11 full screen. The
// back key (Escape) stays the host's. The ring shows from a key press until
// the pointer is pressed.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace velmora {

class Card;
class Node;
class SceneScript;

class KeyboardScript : public Component {
 public:
  // Set by the scene: the panels, and the ring drawn around the focus.
  SceneScript* scenes = nullptr;
  Node* splash = nullptr;
  Node* ring = nullptr;

  void Update() override;

  // Builds the ring under root: gold bars on a dark edge around a rectangle,
  // the same thickness around a card, a round button or a long pill.
  static Node& MakeRing(Node& root);

  // What the ring is on, for the dump: "card" with its sequence, "stock",
  // "waste", a control's name; kind None when the ring is hidden.
  enum class FocusKind { None, Card, Stock, Waste, Control };
  struct Focus {
    FocusKind kind = FocusKind::None;
    int card = -1;           // Card::sequence for a card
    Node* control = nullptr;  // the control's node
  };
  Focus Shown() const;

  // One key by name, as the host or the script driver queues it.
  void HandleKey(const std::string& key);

 private:
  struct Target {
    Focus focus;
    Node* node = nullptr;
    Vec2 centre;
  };
  // The panel that takes the keys: the top-most shown panel; null while the
  // splash or the hider covers the screen.
  Node* KeyPanel() const;
  std::vector<Target> TableTargets() const;
  std::vector<Target> Controls(Node& panel) const;
  // Everything the ring may stand on in the panel: on the table its targets
  // and its controls.
  std::vector<Target> Targets(Node& panel) const;
  int IndexOf(const std::vector<Target>& targets) const;
  void MoveAlong(const std::vector<Target>& targets, int step);
  void MoveToward(const std::vector<Target>& targets, Vec2 direction);
  void FocusOn(const Target& t);
  void Activate(Node& panel);
  void SelectCard(Card& card);
  // Presses the named control of the panel when it shows and takes presses.
  bool Press(Node& panel, const std::string& name);
  static bool Press(Node& control);
  // Keeps the focus on something that still shows (a removed card hands it on).
  void Revalidate(const std::vector<Target>& targets);
  void PlaceRing();

  Focus focus_;
  Vec2 lastCentre_;
  bool keyed_ = false;  // a key came since the last pointer press
};

}  // namespace velmora
