/*
 * Builds the scene on a headless engine, copies handles out of it, and lets tests deal, step
 * frames and read the table. Run and StartGame wait by going through Frames. The slot and card
 * helpers ask the master and deck scripts at each call, so they follow the table's current state.
 */
#include "tests/support/TableFixture.h"

#include <cmath>

#include "tests/support/SharedAssets.h"

namespace velmora::testing {

// audio is built before engine exists, so its clock looks engine up at each call and reads 0 until
// then.
TableFixture::TableFixture(uint64_t seed, const SceneOptions& options)
    : audio([this] { return engine ? engine->Time() : 0.0; }) {
  device.SetScreen({720, 1280});
  engine = std::make_unique<Engine>(device, prefs, audio, seed);
  built = BuildScene(*engine, SharedAssets(), options);
  master = built.master;
  deck = built.deck;
  scene = built.scenes;
  game = built.game;
  back = built.backGame;
  rows = built.rows;
  gamePanel = scene->GamePanel;
  homePanel = scene->HomePanel;
  rowImg = rows->RowImg;
}

// Members die in reverse order, so without this reset built would go before the engine.
TableFixture::~TableFixture() { engine.reset(); }

void TableFixture::Boot() { engine->Boot(); }

void TableFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->Step(kFrame);
}

void TableFixture::Run(double seconds) { Frames(int(std::lround(seconds / kFrame))); }

void TableFixture::StartGame(int totalPlayedBefore) {
  P().Set(Key::TotalPlayed, totalPlayedBefore);
  P().Set(Key::FirstTime, 0);
  Boot();
  // The deal takes about 1.7 s; its re-layout follows 0.5 s after it.
  Run(2.5);
  // Drops the deal's sounds and preference writes, so a test sees only its own.
  Sounds();
  prefs.writes.clear();
}

Card* TableFixture::CardAt(int index) const { return deck->cardsList.at(size_t(index)); }

Card* TableFixture::CardInSlot(int s) const { return CardAt(Slot(s).CardHolded); }

TopPlaceHolderData& TableFixture::Slot(int s) const { return *master->SlotData(s); }

Vec3 TableFixture::SlotPos(int s) const { return master->SlotPlaceholder(s)->LocalPosition(); }

Vec3 TableFixture::WastePos() const { return master->WastePlaceholder()->LocalPosition(); }

Vec3 TableFixture::StockPos() const { return master->StockPlaceholder()->LocalPosition(); }

Vec3 TableFixture::PosOf(const Card* card) { return card->GetNode().LocalPosition(); }

void TableFixture::EmptySlots(std::initializer_list<int> slots) {
  for (int s : slots) {
    Slot(s).IsEmpty = true;
    CardInSlot(s)->GetNode().SetLocalPosition({0, -5000, 0});
  }
  // The old history is cleared before the new state is recorded, so an undo cannot go back past
  // this point.
  game->ClearUndoData();
  game->SetMemory();
}

void TableFixture::Draw(int n) {
  for (int i = 0; i < n; ++i) game->OpenOneTopCard();
}

}  // namespace velmora::testing
