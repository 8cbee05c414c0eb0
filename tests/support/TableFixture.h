#pragma once
// The game's own scene, made by its scene builder, on the headless engine and
// starting on the table. Tests drive it through the game's own operations and
// step frames; the members are handles into that scene.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/GlobalTimeScript.h"
#include "game/MasterScript.h"
#include "game/RowAnimationScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"
#include "screens/AndroidBackGame.h"
#include "screens/SceneScript.h"
#include "table/ImageHolder.h"

namespace velmora::testing {

// Remembers the name of every key written, in order.
class RecordingPrefStore : public MemoryPrefStore {
 public:
  void SetInt(const std::string& key, int32_t value) override {
    writes.push_back(key);
    MemoryPrefStore::SetInt(key, value);
  }
  // Kept in memory: no write until a flush.
  void SetIntLater(const std::string& key, int32_t value) override { MemoryPrefStore::SetInt(key, value); }
  void Flush() override { ++flushes; }
  std::vector<std::string> writes;
  int flushes = 0;
};

class TableFixture {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // The scene starts on the table unless the options say otherwise.
  explicit TableFixture(uint64_t seed = 7, const SceneOptions& options = {.startOnTable = true});
  ~TableFixture();

  // Starts the engine: showing the game panel deals the first game.
  void Boot();
  void Frames(int n);
  void Run(double seconds);
  // Boots with "TotalPlayed" preset (0: the first deal is predefined deal 0,
  // 1: deal 1, 2 or more: random) and "FirstTime" 0, then runs until the
  // dealt cards have landed and the table is laid out again.
  void StartGame(int totalPlayedBefore);

  Prefs P() { return Prefs(prefs); }
  Card* CardAt(int index) const;
  Card* CardInSlot(int s) const;
  TopPlaceHolderData& Slot(int s) const;
  Vec3 SlotPos(int s) const;
  Vec3 WastePos() const;
  Vec3 StockPos() const;
  static Vec3 PosOf(const Card* card);
  // Takes the cards of these slots off the table as if they had been removed
  // earlier, and makes that the start of the undo history.
  void EmptySlots(std::initializer_list<int> slots);
  // Draws n cards from the stock.
  void Draw(int n);
  // Names of the clips started since the last call.
  std::vector<std::string> Sounds() { return audio.TakeStarted(); }

  BasicDevice device;
  RecordingPrefStore prefs;
  HeadlessAudio audio;
  std::unique_ptr<Engine> engine;
  Scene built;

  MasterScript* master = nullptr;
  DeckManager* deck = nullptr;
  SceneScript* scene = nullptr;
  GameScript* game = nullptr;
  AndroidBackGame* back = nullptr;
  RowAnimationScript* rows = nullptr;
  Node* gamePanel = nullptr;
  Node* homePanel = nullptr;
  Node* rowImg = nullptr;
};

}  // namespace velmora::testing
