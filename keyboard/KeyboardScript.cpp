/*
 * Turns queued key names into moves of one focus and presses of what it is on. Update hands the
 * keys to HandleKey, which picks the top panel, lists its targets afresh and then steps the focus,
 * presses a control or plays a card; PlaceRing last fits the ring to the result. The target lists
 * are not kept: between calls only focus_, lastCentre_ and keyed_ survive, so Revalidate has to
 * match the old focus to the new list before it is used.
 */
#include "keyboard/KeyboardScript.h"

#include <algorithm>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/LiveTable.h"
#include "game/MasterScript.h"
#include "keyboard/FocusOrder.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"
#include "screens/SceneScript.h"

namespace velmora {

namespace {

// The ring stands this far (canvas units) outside what it is on.
constexpr float kRingMargin = 7;
// Drawn over the 9-unit edge at an inset of 2, the gold covers units 2 to 7 and leaves 2 dark
// units on either side.
constexpr float kGoldWidth = 5;
constexpr float kEdgeWidth = 9;

bool IsUnder(const Node* n, const Node* ancestor) {
  for (; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

Vec2 WorldCentre(const Node& n) {
  const Rect r = n.LocalRect();
  return n.LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

PictureRef SolidPicture(const char* name, Color c) {
  PictureBuilder b(name, 4, 4);
  b.Fill(PathBuilder().AddRect(0, 0, 4, 4).Build(), Paint::Solid(c));
  return b.Build();
}

// Four bars of one colour along the inside of the node's edges.
void AddFrame(Node& ring, const std::string& name, PictureRef picture, float width, float inset) {
  struct Bar {
    const char* side;
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
  };
  // Each bar is anchored to one edge and stretches along it, so resizing the ring changes the
  // length of the bars and not their thickness.
  const Bar bars[] = {
      {"Top", {0, 1}, {1, 1}, {inset, -inset - width}, {-inset, -inset}},
      {"Bottom", {0, 0}, {1, 0}, {inset, inset}, {-inset, inset + width}},
      {"Left", {0, 0}, {0, 1}, {inset, inset}, {inset + width, -inset}},
      {"Right", {1, 0}, {1, 1}, {-inset - width, inset}, {-inset, -inset}},
  };
  for (const Bar& b : bars) {
    Node& n = ring.AddChild(name + b.side);
    n.anchorMin = b.anchorMin;
    n.anchorMax = b.anchorMax;
    n.SetOffsets(b.offsetMin, b.offsetMax);
    Image& img = n.AddComponent<Image>(picture);
    img.raycastTarget = false;
  }
}

bool IsPlaying(const GameScript& g) { return g.gameState == GameScript::GameState::playing; }

}  // namespace

Node& KeyboardScript::MakeRing(Node& root) {
  Node& ring = root.AddChild("FocusRing");
  AddFrame(ring, "RingEdge", SolidPicture("ui/focus_edge", Rgb(16, 24, 22, 200)), kEdgeWidth, 0);
  AddFrame(ring, "RingGold", SolidPicture("ui/focus_gold", Rgb(255, 214, 102)), kGoldWidth, 2);
  ring.SetActive(false);
  return ring;
}

void KeyboardScript::Update() {
  Input& input = GetEngine().Pointer();
  // Keys run while keyed_ still holds the previous frame's state, which lets MoveAlong and
  // MoveToward tell the first key after the pointer from later ones. Setting keyed_ earlier would
  // make that first key move the ring at once.
  for (const std::string& key : input.TakeKeys()) HandleKey(key);
  keyed_ = input.KeyboardActive();
  PlaceRing();
}

Node* KeyboardScript::KeyPanel() const {
  if (!scenes || (splash && splash->ActiveSelf()) || (scenes->HiderPanel && scenes->HiderPanel->ActiveSelf()))
    return nullptr;
  const Node* panels[] = {scenes->HomePanel,    scenes->GamePanel, scenes->HelpPanel,  scenes->SettingsPanel,
                          scenes->ConfirmPanel, scenes->StatPanel, scenes->WinPanel,   scenes->RatePanel,
                          scenes->ExitPanel,    scenes->HowToPanel};
  Node& root = GetEngine().Root();
  // The panel drawn last among those shown is the one on top.
  for (int i = root.ChildCount() - 1; i >= 0; --i) {
    Node* n = root.Child(i);
    if (n && n->ActiveSelf() && std::find(std::begin(panels), std::end(panels), n) != std::end(panels)) return n;
  }
  return nullptr;
}

std::vector<KeyboardScript::Target> KeyboardScript::TableTargets() const {
  std::vector<Target> out;
  const MasterScript* master = MasterScript::Instance;
  const GameScript* game = GameScript::Instance;
  if (!master || !game || !master->_deckManager || master->_deckManager->cardsList.empty()) return out;
  const DeckManager& deck = *master->_deckManager;
  // Which cards may play comes from the rules core, on the table as it stands.
  const rules::Table table = LiveTable(master, *game);
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    if (!rules::PlaceFree(table, s)) continue;
    if (Card* card = CardAtLivePlace(*master, deck, *game, s))
      out.push_back({{FocusKind::Card, card->sequence, nullptr}, &card->GetNode(), {}});
  }
  if (Node* stock = master->StockPlaceholder()) out.push_back({{FocusKind::Stock, -1, nullptr}, stock, {}});
  if (Card* top = CardAtLivePlace(*master, deck, *game, rules::kPlaceWaste))
    out.push_back({{FocusKind::Waste, top->sequence, nullptr}, &top->GetNode(), {}});
  for (Target& t : out) t.centre = WorldCentre(*t.node);
  std::vector<Vec2> centres;
  for (const Target& t : out) centres.push_back(t.centre);
  std::vector<Target> ordered;
  for (int i : focus::ReadingOrder(centres)) ordered.push_back(out[size_t(i)]);
  return ordered;
}

// Walks the shown part of the panel's tree with an explicit stack. The children of an inactive
// node are not pushed, so a hidden group takes its buttons out of the list too.
std::vector<KeyboardScript::Target> KeyboardScript::Controls(Node& panel) const {
  std::vector<Target> out;
  std::vector<Node*> stack{&panel};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->ActiveSelf() || n->IsDestroyed()) continue;
    const Button* b = n->GetComponent<Button>();
    if (b && b->Pressable()) out.push_back({{FocusKind::Control, -1, n}, n, WorldCentre(*n)});
    for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->Child(i));
  }
  std::vector<Vec2> centres;
  for (const Target& t : out) centres.push_back(t.centre);
  std::vector<Target> ordered;
  for (int i : focus::ReadingOrder(centres)) ordered.push_back(out[size_t(i)]);
  return ordered;
}

std::vector<KeyboardScript::Target> KeyboardScript::Targets(Node& panel) const {
  std::vector<Target> all = Controls(panel);
  if (scenes && &panel == scenes->GamePanel) {
    std::vector<Target> table = TableTargets();
    // Table targets go first, so Nearest, which keeps the earlier of equal distances, prefers them
    // to a button. This joined list serves to find and repair the focus; the key moves use
    // TableTargets or Controls alone.
    all.insert(all.begin(), table.begin(), table.end());
  }
  return all;
}

// Finds the focus by what it names, not by its old position, because the lists are rebuilt and may
// be reordered. A control's pointer is only compared here, so a node that is gone just fails to
// match.
int KeyboardScript::IndexOf(const std::vector<Target>& targets) const {
  for (size_t i = 0; i < targets.size(); ++i) {
    const Focus& f = targets[i].focus;
    if (f.kind != focus_.kind) continue;
    if ((f.kind == FocusKind::Card && f.card == focus_.card) || (f.kind == FocusKind::Control && f.control == focus_.control) ||
        f.kind == FocusKind::Stock || f.kind == FocusKind::Waste)
      return int(i);
  }
  return -1;
}

void KeyboardScript::FocusOn(const Target& t) {
  focus_ = t.focus;
  lastCentre_ = t.centre;
}

void KeyboardScript::MoveAlong(const std::vector<Target>& targets, int step) {
  if (targets.empty()) return;
  const int n = int(targets.size());
  const int at = IndexOf(targets);
  // The first key after the pointer only brings the ring back where it was.
  if (at >= 0 && !keyed_) return FocusOn(targets[size_t(at)]);
  // A focus outside this list enters at one end: with the ring on a card, Tab takes the first
  // control and Shift+Tab the last.
  if (at < 0) return FocusOn(targets[step > 0 ? 0 : size_t(n - 1)]);
  // Adding n before the second % is needed because % keeps the sign: one step back from 0 among 5
  // gives -1, then 4.
  FocusOn(targets[size_t(((at + step) % n + n) % n)]);
}

void KeyboardScript::MoveToward(const std::vector<Target>& targets, Vec2 direction) {
  if (targets.empty()) return;
  const int at = IndexOf(targets);
  // max(at, 0) covers both cases: a focus in the list is shown again where it was, and one that is
  // not (-1) goes to the first target.
  if (at < 0 || !keyed_) return FocusOn(targets[size_t(std::max(at, 0))]);
  std::vector<Vec2> centres;
  for (const Target& t : targets) centres.push_back(t.centre);
  const int next = focus::NearestInDirection(centres, targets[size_t(at)].centre, direction);
  if (next >= 0) FocusOn(targets[size_t(next)]);
}

// Tests the button itself, because the letter keys reach it by name without the Pressable filter
// of Controls. The handler runs before this returns, so a later key in the same frame meets its
// effects.
bool KeyboardScript::Press(Node& control) {
  Button* b = control.GetComponent<Button>();
  if (!b || !b->interactable || !b->IsActiveAndEnabled() || !b->onClick) return false;
  b->onClick();
  return true;
}

bool KeyboardScript::Press(Node& panel, const std::string& name) {
  Node* control = panel.Find(name);
  return control && control->ActiveInHierarchy() && Press(*control);
}

void KeyboardScript::SelectCard(Card& card) {
  GameScript* game = GameScript::Instance;
  const MasterScript* master = MasterScript::Instance;
  // As a tap on the card: only while playing and no card is held.
  if (!game || !master || !IsPlaying(*game) || game->isCardSelected) return;
  // Only owners up to 27, the pyramid slots, must pass CardCanParticipate; the waste's owner code
  // is 40, so its card skips the test.
  if (card.ownerDeckIndex <= rules::kLastPyramidSlot && !master->CardCanParticipate(card)) return;
  if (Prefs(GetEngine().Prefs()).Get(Key::AutoMove) == 1)
    game->CheckPossibilityOfTap(&card);
  else
    game->MarkCard(&card);
}

void KeyboardScript::Activate(Node& panel) {
  if (focus_.kind == FocusKind::Control) {
    if (focus_.control && IsUnder(focus_.control, &panel)) Press(*focus_.control);
    return;
  }
  if (!scenes || &panel != scenes->GamePanel) return;
  if (focus_.kind == FocusKind::Stock) {
    Press(panel, "DrawBtn");
    return;
  }
  const MasterScript* master = MasterScript::Instance;
  if (!master || !master->_deckManager) return;
  const auto& cards = master->_deckManager->cardsList;
  if ((focus_.kind == FocusKind::Card || focus_.kind == FocusKind::Waste) && focus_.card >= 0 &&
      focus_.card < int(cards.size()) && cards[size_t(focus_.card)])
    SelectCard(*cards[size_t(focus_.card)]);
}

void KeyboardScript::HandleKey(const std::string& key) {
  if (key == "F11") {
    Device& device = GetEngine().GetDevice();
    device.SetFullScreen(!device.FullScreen());
    return;
  }
  Node* panel = KeyPanel();
  if (!panel) return;
  const bool onTable = scenes && panel == scenes->GamePanel;
  Revalidate(Targets(*panel));
  if (key == "Tab" || key == "Shift+Tab") return MoveAlong(Controls(*panel), key == "Tab" ? 1 : -1);
  if (key == "Return" || key == "Space") {
    // Enter presses only when the ring was already up; otherwise it brings the ring out, so
    // nothing is pressed unseen.
    if (keyed_ && focus_.kind != FocusKind::None) return Activate(*panel);
    return MoveAlong(onTable ? TableTargets() : Controls(*panel), 1);
  }
  if (!onTable) {
    if (key == "Left" || key == "Up") return MoveAlong(Controls(*panel), -1);
    if (key == "Right" || key == "Down") return MoveAlong(Controls(*panel), 1);
    if (key == "F1" && scenes && panel == scenes->HomePanel) Press(*panel, "HomeHelpBtn");
    return;
  }
  if (key == "Left" || key == "Right") return MoveAlong(TableTargets(), key == "Right" ? 1 : -1);
  if (key == "Up" || key == "Down") return MoveToward(TableTargets(), {0, key == "Up" ? 1.0f : -1.0f});
  if (key == "D") Press(*panel, "DrawBtn");
  if (key == "H") Press(*panel, "HintBtn");
  if (key == "U" || key == "Ctrl+Z") Press(*panel, "UndoBtn");
  if (key == "N") Press(*panel, "NewGameBtn");
  if (key == "F1") Press(*panel, "HelpBtn");
}

void KeyboardScript::Revalidate(const std::vector<Target>& targets) {
  if (focus_.kind == FocusKind::None) return;
  if (IndexOf(targets) >= 0) {
    lastCentre_ = targets[size_t(IndexOf(targets))].centre;
    return;
  }
  // A card played or a panel that opened: the ring goes to what is nearest
  // where it stood, of what the keys now move over.
  std::vector<Vec2> centres;
  for (const Target& t : targets) centres.push_back(t.centre);
  // lastCentre_ is where the focus last matched, so a played card may hand the ring to a button
  // that is nearer than the remaining cards. An empty list yields -1 and clears the focus.
  const int near = focus::Nearest(centres, lastCentre_);
  if (near >= 0)
    FocusOn(targets[size_t(near)]);
  else
    focus_ = {};
}

KeyboardScript::Focus KeyboardScript::Shown() const {
  if (!keyed_ || !ring || !ring->ActiveSelf()) return {};
  return focus_;
}

void KeyboardScript::PlaceRing() {
  if (!ring) return;
  Node* panel = keyed_ ? KeyPanel() : nullptr;
  if (panel && focus_.kind != FocusKind::None) {
    const std::vector<Target> targets = Targets(*panel);
    // Needed again after the keys, since a press may have removed the focused card or opened
    // another panel.
    Revalidate(targets);
    const int at = IndexOf(targets);
    if (at >= 0) {
      const Node& n = *targets[size_t(at)].node;
      const Rect r = n.LocalRect();
      const Affine w = n.LocalToWorld();
      const Vec2 a = w.Apply({r.x, r.y}), b = w.Apply({r.x + r.w, r.y + r.h});
      // World pixels divided by the canvas scale give canvas units: at scale 2, a target 160
      // pixels wide gets a ring of 160 / 2 + 2 * 7 = 94. A scale of 0 or less counts as 1, which
      // avoids dividing by zero.
      const float scale = GetEngine().CanvasScale() > 0 ? GetEngine().CanvasScale() : 1;
      ring->SetActive(true);
      // Later siblings are drawn over earlier ones, so the ring must stand last to show above the
      // panel.
      ring->SetAsLastSibling();
      ring->SetWorldPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
      ring->sizeDelta = {std::abs(b.x - a.x) / scale + 2 * kRingMargin, std::abs(b.y - a.y) / scale + 2 * kRingMargin};
      return;
    }
  }
  if (ring->ActiveSelf()) ring->SetActive(false);
}

}  // namespace velmora
