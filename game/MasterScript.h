#pragma once
// The scene-wide root: handles to every manager, the placeholders and the
// blocker table, and the two rules operations on them.

#include <array>
#include <vector>

#include "game/rules/Table.h"
#include "platform/Component.h"

namespace velmora {

class SceneScript;
class CardsCreationScript;
class DeckManager;
class RandomnessScript;
class BackgroundScript;
class BottomPlaceAlignmentScript;
class TopPlaceAlignmentScript;
class BottomBarWidthScript;
class GameOrientationHandle;
class SoundManagerScript;
class BottomBarManagerScript;
class AdManagerScript;
class GPGSScript;
class HelpOrientationHandle;
class SceneLayout;
class Card;
class Node;
class TopPlaceHolderData;

class MasterScript : public Component {
 public:
  static MasterScript* Instance;

  MasterScript();

  SceneScript* _sceneHandle = nullptr;
  CardsCreationScript* _cardsCreation = nullptr;
  DeckManager* _deckManager = nullptr;
  RandomnessScript* _randomManager = nullptr;
  BackgroundScript* _backgroundScript = nullptr;
  BottomPlaceAlignmentScript* _bottomPlaceHandle = nullptr;
  TopPlaceAlignmentScript* _topPlaceHandle = nullptr;
  BottomBarWidthScript* _bottombarWidthHandle = nullptr;
  GameOrientationHandle* _gameOrientationHandle = nullptr;
  SoundManagerScript* _soundHandle = nullptr;
  BottomBarManagerScript* _bottomBarHandle = nullptr;
  AdManagerScript* _adHandle = nullptr;
  GPGSScript* gpgsHandle = nullptr;
  SceneLayout* _sceneLayout = nullptr;
  Node* PlaceHolders = nullptr;
  std::array<std::vector<int>, rules::kPyramidSlots> cb;  // cb0 .. cb27
  std::vector<std::vector<int>> cardsBlocker;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A pyramid card whose covering slots are empty; any card off the pyramid.
  bool CardCanParticipate(const Card& card) const;
  // The slot records' empty flags, as the rules core takes them.
  std::array<int, rules::kPyramidSlots> EmptySlots() const;
  // Shuffles vals in place with the process's random stream and returns it.
  std::vector<int>& GetShuffledList(std::vector<int>& vals);

  void RealignChilds();
  // The steps of the realign that follow the screen's shape alone, for a
  // window resized without a turn: the overlay panels' and the bottom bar's
  // content as a fresh start at this size has them. The pyramid and the
  // cards are left where they are.
  void FitToShape();
  void AlignPlaceHolders(int i);
  double GetAR() const;
  void SetCardsTheme(int i);

  // Pyramid placeholder of slot s, the stock and the waste placeholders.
  Node* SlotPlaceholder(int s) const;
  TopPlaceHolderData* SlotData(int s) const;
  Node* StockPlaceholder() const;
  Node* WastePlaceholder() const;

 private:
  // Each overlay panel's handle, in the realign's order.
  std::vector<HelpOrientationHandle*> OverlayHandles() const;
  // Where SlotData found each slot's record: read many times a frame, and
  // looking a component up casts each of the node's components in turn.
  struct SlotRecord {
    const Node* node = nullptr;
    size_t index = 0;
    const Component* component = nullptr;
  };
  mutable std::array<SlotRecord, rules::kPyramidSlots> slotRecords_{};
};

}  // namespace velmora
