// The live table every reader shares (the rules checks, the hint, the focus
// ring, the saver): what it reads where the scene holds no card, and that
// each kind of change reaches the saved game while a still table writes
// nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "game/LiveTable.h"
#include "save/FileSaveStore.h"
#include "save/SavedGame.h"
#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

class CountingSaveStore : public MemorySaveStore {
 public:
  void Save(std::string_view text) override {
    ++saves;
    MemorySaveStore::Save(text);
  }
  SavedGame Saved() {
    std::string why;
    const std::optional<std::string> text = Load();
    const std::optional<SavedGame> g = text ? ParseSavedGame(*text, why) : std::nullopt;
    EXPECT_TRUE(g) << why;
    return g.value_or(SavedGame{});
  }
  int saves = 0;
};

TEST(LiveTable, ACardTheSceneCannotNameReadsMinusOneAndPlaysNothing) {
  TableFixture f;
  f.StartGame(0);
  // Slot 21 holds the first deal's king, free on the bottom row.
  ASSERT_TRUE(rules::IsLegal(f.game->CurrentTable(), {rules::MoveKind::King, 21, -1}));
  f.Slot(21).CardHolded = 99;
  const rules::Table t = LiveTable(f.master, *f.game);
  EXPECT_EQ(t.slotCard[21], -1);
  EXPECT_EQ(t.slotEmpty[21], 0);
  EXPECT_FALSE(rules::PlaceFree(t, 21));
  for (const rules::Move& m : rules::LegalMoves(t)) EXPECT_TRUE(m.a != 21 && m.b != 21) << "a move plays slot 21";
  // Without the scene's records nothing is on the table.
  const rules::Table none = LiveTable(nullptr, *f.game);
  for (int s = 0; s < rules::kPyramidSlots; ++s) EXPECT_EQ(none.slotEmpty[size_t(s)], 1) << "slot " << s;
  EXPECT_TRUE(none.list.empty());
  EXPECT_EQ(none.top, -1);
}

TEST(LiveTable, TheWastesTopStaysWithinTheList) {
  TableFixture f;
  f.StartGame(0);
  f.Draw(2);
  const int n = int(f.deck->closeDeckArray.size());
  for (const auto& [counter, top] : {std::pair{1, 1}, {-1, -1}, {n - 1, n - 1}, {n + 5, n - 1}}) {
    f.game->TopArrayCounter = counter;
    EXPECT_EQ(LiveTable(f.master, *f.game).top, top) << "TopArrayCounter " << counter;
  }
}

TEST(LiveTable, EveryKindOfChangeIsSavedAndAStillTableWritesNothing) {
  TableFixture f;
  CountingSaveStore store;
  f.engine->SetSaves(&store);
  f.StartGame(0);
  ASSERT_GT(store.saves, 0) << "the deal was not saved";
  const auto still = [&] {
    const int before = store.saves;
    f.Run(2.0);  // the clock ticks: no change of the table
    EXPECT_EQ(store.saves, before) << "a still table was written";
  };
  still();
  SavedGame last = store.Saved();
  // Each step changes the table; the save that follows must show it.
  struct Step {
    const char* name;
    std::function<void()> play;
    std::function<bool(const SavedGame& before, const SavedGame& after)> shows;
  };
  const Step steps[] = {
      {"a draw", [&] { f.game->OpenOneTopCard(); },
       [](const SavedGame& b, const SavedGame& a) { return a.table.top == b.table.top + 1; }},
      {"a king removed", [&] { f.game->MarkCard(f.CardInSlot(21)); },
       [](const SavedGame& b, const SavedGame& a) { return !b.table.slotEmpty[21] && a.table.slotEmpty[21]; }},
      {"a pair removed",
       [&] {
         f.game->MarkCard(f.CardInSlot(22));
         f.game->MarkCard(f.CardInSlot(23));
       },
       [](const SavedGame& b, const SavedGame& a) {
         return !b.table.slotEmpty[22] && a.table.slotEmpty[22] && a.table.slotEmpty[23] &&
                a.undo.size() > b.undo.size();
       }},
      {"an undo",
       [&] {
         f.game->canPressBtns = true;
         f.game->UndoListener();
       },
       [](const SavedGame& b, const SavedGame& a) { return b.table.slotEmpty[22] && !a.table.slotEmpty[22]; }},
      {"a new deal", [&] { f.game->NewGameListener(1); },
       [](const SavedGame& b, const SavedGame& a) { return a.deal != b.deal && a.table.top == -1; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int before = store.saves;
    step.play();
    f.Run(3.0);
    EXPECT_GT(store.saves, before) << "not saved";
    const SavedGame now = store.Saved();
    EXPECT_TRUE(step.shows(last, now)) << "the save does not show it";
    last = now;
    still();
  }
}

}  // namespace
}  // namespace velmora::testing
