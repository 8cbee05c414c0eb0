/*
 * Ties the scene's managers together and answers questions about its placeholders. Slots are
 * reached by child order under PlaceHolders, and SlotData finds the record on each one; EmptySlots
 * gathers those records into flags for the rules core, which CardCanParticipate then asks. The
 * realign calls pass on to whichever layout handles are set and skip the others. One instance is
 * shared through Instance, from its Awake until its OnDestroy.
 */
#include "game/MasterScript.h"

#include <typeinfo>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/TopPlaceHolderData.h"
#include "game/rules/Deal.h"
#include "layout/BackgroundScript.h"
#include "layout/BottomBarManagerScript.h"
#include "layout/BottomBarWidthScript.h"
#include "layout/BottomPlaceAlignmentScript.h"
#include "layout/GameOrientationHandle.h"
#include "layout/HelpOrientationHandle.h"
#include "layout/LayoutFactors.h"
#include "layout/SceneLayout.h"
#include "layout/TopPlaceAlignmentScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "screens/SceneScript.h"

namespace velmora {

MasterScript* MasterScript::Instance = nullptr;

// Turns the rules' blocker table into lists, leaving out its negative entries, which stand for no
// blocker.
MasterScript::MasterScript() {
  for (int s = 0; s < rules::kPyramidSlots; ++s)
    for (int b : rules::BlockerTable()[size_t(s)])
      if (b >= 0) cb[size_t(s)].push_back(b);
}

// The first instance to wake stays; a later one destroys its own node and leaves Instance alone.
void MasterScript::Awake() {
  if (Instance && Instance != this) {
    GetNode().Destroy();
    return;
  }
  Instance = this;
}

void MasterScript::Start() {
  // Copies, so cardsBlocker is empty until Start and does not follow later changes to cb.
  for (const auto& list : cb) cardsBlocker.push_back(list);
}

void MasterScript::OnDestroy() {
  // The check matters for a duplicate turned away in Awake: its end must not clear the pointer to
  // the instance still in use.
  if (Instance == this) Instance = nullptr;
}

bool MasterScript::CardCanParticipate(const Card& card) const {
  return rules::CoversEmpty(EmptySlots(), card.ownerDeckIndex);
}

std::array<int, rules::kPyramidSlots> MasterScript::EmptySlots() const {
  std::array<int, rules::kPyramidSlots> empty{};
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    // A slot without its record has nothing in it to cover another.
    const TopPlaceHolderData* slot = SlotData(s);
    empty[size_t(s)] = !slot || slot->IsEmpty;
  }
  return empty;
}

std::vector<int>& MasterScript::GetShuffledList(std::vector<int>& vals) {
  Random& random = GetEngine().Rand();
  // Draws from the engine's shared stream, so one shuffle more or less changes what later callers
  // draw from the same seed.
  rules::Shuffle(vals, [&random](int a, int b) { return random.Range(a, b); });
  return vals;
}

void MasterScript::RealignChilds() {
  // First: the rest is laid out around the bars and panels it places.
  if (_sceneLayout) _sceneLayout->Apply();
  for (HelpOrientationHandle* handle : OverlayHandles()) handle->AlignObjects();
  if (_backgroundScript) _backgroundScript->SetTheme();
  if (_bottombarWidthHandle) _bottombarWidthHandle->FixScaler();
  if (_gameOrientationHandle) _gameOrientationHandle->AlignObjects();
  if (_bottomBarHandle) _bottomBarHandle->AlignBottomBar();
  AlignPlaceHolders(1);
}

void MasterScript::FitToShape() {
  for (HelpOrientationHandle* handle : OverlayHandles()) handle->FitToShape();
  if (_bottomBarHandle) _bottomBarHandle->FitToShape();
}

std::vector<HelpOrientationHandle*> MasterScript::OverlayHandles() const {
  std::vector<HelpOrientationHandle*> handles;
  if (!_sceneHandle) return handles;
  const SceneScript& s = *_sceneHandle;
  // A panel that is unset or carries no handle is left out, so callers can use each entry without
  // a null check.
  for (Node* panel : {s.SettingsPanel, s.StatPanel, s.HelpPanel, s.ConfirmPanel, s.HowToPanel, s.WinPanel, s.RatePanel})
    if (auto* handle = panel ? panel->GetComponent<HelpOrientationHandle>() : nullptr) handles.push_back(handle);
  return handles;
}

void MasterScript::AlignPlaceHolders(int i) {
  // Places are aligned only while the game panel is active in the hierarchy; at other times the
  // call does nothing, and showing the panel later needs a call of its own.
  if (!_sceneHandle || !_sceneHandle->GamePanel || !_sceneHandle->GamePanel->ActiveInHierarchy()) return;
  if (_bottomPlaceHandle) _bottomPlaceHandle->AlignPlaces(i);
  if (_topPlaceHandle) _topPlaceHandle->AlignPlaces(1);
}

double MasterScript::GetAR() const {
  const Vec2 screen = GetEngine().GetDevice().ScreenSize();
  return AspectRatio(screen.x, screen.y);
}

void MasterScript::SetCardsTheme(int i) {
  if (!_deckManager) return;
  const auto& cards = _deckManager->cardsList;
  // Stops at the end of a short list as well as at a full deck, and steps over missing cards. A
  // theme argument of 0 sets backs, any other value faces.
  for (size_t p = 0; p < cards.size() && p < size_t(rules::kDeckSize); ++p) {
    if (!cards[p]) continue;
    if (i != 0)
      cards[p]->SetFaces();
    else
      cards[p]->SetBacks();
  }
}

// The pyramid must stay the first child of PlaceHolders, with its children in slot order, because
// the slot number is used as the child index.
Node* MasterScript::SlotPlaceholder(int s) const {
  Node* pyramid = PlaceHolders ? PlaceHolders->Child(0) : nullptr;
  return pyramid ? pyramid->Child(s) : nullptr;
}

TopPlaceHolderData* MasterScript::SlotData(int s) const {
  Node* slot = SlotPlaceholder(s);
  if (!slot) return nullptr;
  // The cache has an entry for pyramid slots alone; any other number would index past it, so it is
  // looked up directly.
  if (!rules::IsPyramidSlot(s)) return slot->GetComponent<TopPlaceHolderData>();
  // The record found last time, while that node still holds it at the same
  // place and it is still a slot record: a node's components are only ever
  // added to, so the first record stays the first.
  SlotRecord& r = slotRecords_[size_t(s)];
  const auto& components = slot->Components();
  // The index is checked against the size before it is used, as the node may be a different one by
  // now. An entry not filled yet has a null node and never matches.
  if (r.node == slot && r.index < components.size() && components[r.index].get() == r.component) {
    Component& held = *components[r.index];
    // Matching addresses are not enough, since a new component can be allocated where an old one
    // was freed. The exact type is compared, which is cheaper than a cast; a derived record fails
    // here and is found by the search below.
    if (typeid(held) == typeid(TopPlaceHolderData)) return static_cast<TopPlaceHolderData*>(&held);
  }
  // Cleared first, so a slot with no record leaves no stale entry behind.
  r = {};
  for (size_t k = 0; k < components.size(); ++k)
    if (auto* data = dynamic_cast<TopPlaceHolderData*>(components[k].get())) {
      r = {slot, k, components[k].get()};
      return data;
    }
  return nullptr;
}

// The second child of PlaceHolders holds the stock first and the waste second; both lookups depend
// on that order.
Node* MasterScript::StockPlaceholder() const {
  Node* group = PlaceHolders ? PlaceHolders->Child(1) : nullptr;
  return group ? group->Child(0) : nullptr;
}

Node* MasterScript::WastePlaceholder() const {
  Node* group = PlaceHolders ? PlaceHolders->Child(1) : nullptr;
  return group ? group->Child(1) : nullptr;
}

}  // namespace velmora
