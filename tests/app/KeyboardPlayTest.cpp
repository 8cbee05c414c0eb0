// Keyboard play through the driver's keys: a whole win of the first deal by
// keys alone (the solver's line, walked to with the arrows), the ring's order
// in both layouts and for either hand, the panel keys, and the ring staying
// hidden for a pointer player.

#include <gtest/gtest.h>

#include <set>

#include "tests/app/GameRun.h"
#include "tests/app/LiveGame.h"

namespace velmora::apptest {
namespace {

constexpr int kWaste = 40;
const Script kToTable = {"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.5"};

Json CardFocus(long long seq) { return {{"card", seq}}; }

// The focus the ring must be on to act on a place of the dumped table.
Json FocusFor(const Json& dump, int place) {
  if (place == kWaste) return "waste";
  return CardFocus(dump["slots"][size_t(place)]["card"].get<long long>());
}

TEST(KeyboardPlay, TheFirstDealIsWonWithKeysAlone) {
  const ProcessResult solved = RunVelmora({"--solve", "fixed0"});
  ASSERT_EQ(solved.status, 0) << solved.err;
  const Json line = Json::parse(solved.out)["line"];
  ASSERT_FALSE(line.empty());

  LiveGame game({"--seed", "0"});
  game.Send("set FirstTime 0");
  game.Send("wait 3.6");
  // Play is pressed from the keyboard too: Tab to it, Enter.
  bool onPlay = false;
  for (int i = 0; i < 12 && !onPlay; ++i) {
    game.Send("key Tab");
    onPlay = game.Dump()["focus"] == "PlayBtn";
  }
  ASSERT_TRUE(onPlay) << "Tab never reached the play button";
  game.Send("key Return");
  game.Send("wait 2.5");
  ASSERT_TRUE(game.Dump()["panels"]["GamePanel"].get<bool>());

  int presses = 0;
  for (const Json& move : line) {
    const std::string kind = move["kind"];
    SCOPED_TRACE(move.dump());
    if (kind == "draw" || kind == "recycle") {
      game.Send("key D");
      game.Send("wait 0.3");
      continue;
    }
    for (const Json& place : move["places"]) {
      const Json want = FocusFor(game.Dump(), place.get<int>());
      bool there = false;
      for (int i = 0; i < 40 && !there; ++i) {
        if (game.Dump()["focus"] == want) {
          there = true;
          break;
        }
        game.Send("key Right");
        ++presses;
      }
      ASSERT_TRUE(there) << "the arrows never reached " << want.dump();
      game.Send("key Return");
    }
    game.Send("wait 0.6");
  }
  game.Send("wait 1");
  const Json end = game.Dump();
  EXPECT_TRUE(end["isGameCompleted"].get<bool>());
  EXPECT_EQ(end["gameState"], "gamewon");
  for (const Json& slot : end["slots"]) EXPECT_TRUE(slot["empty"].get<bool>());
  EXPECT_GT(presses, 0);
  EXPECT_EQ(game.Finish(), 0);
}

struct LayoutCase {
  const char* name;
  Script setup;
  bool landscape;
  bool leftHand;
};

TEST(KeyboardPlay, TheRingWalksTheLayoutInReadingOrderForEitherHand) {
  const LayoutCase cases[] = {
      {"portrait, right hand", {}, false, false},
      {"portrait, left hand", {"set LeftHand 1"}, false, true},
      {"landscape, right hand", {"screen 1280 720", "orientation landscape-left"}, true, false},
      {"landscape, left hand", {"screen 1280 720", "orientation landscape-left", "set LeftHand 1"}, true, true},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Script script = Join({c.setup, kToTable, {"key D", "wait 0.3"}});
    // Ten steps walk all nine targets (seven free cards, stock, waste) and wrap.
    for (int i = 0; i < 10; ++i) script.insert(script.end(), {"key Right", "dump"});
    const ScriptRun run = RunScript(script, {"--seed", "0"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 10u);
    std::vector<Json> seen;
    for (const Json& d : run.dumps) seen.push_back(d["focus"]);

    // The bottom row (the free cards of a fresh deal), left to right.
    std::vector<Json> row;
    for (int s = 21; s <= 27; ++s) row.push_back(CardFocus(run.dumps[0]["slots"][size_t(s)]["card"]));
    // Under the pyramid in portrait, the stock-and-waste row comes last; in
    // landscape it stands beside the pyramid, above its bottom row. The hand
    // decides which of the two is on the left.
    const std::vector<Json> pile =
        c.leftHand ? std::vector<Json>{"waste", "stock"} : std::vector<Json>{"stock", "waste"};
    std::vector<Json> expected = c.landscape ? pile : row;
    const std::vector<Json>& rest = c.landscape ? row : pile;
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.push_back(expected.front());
    EXPECT_EQ(Json(seen), Json(expected));
  }
}

TEST(KeyboardPlay, PanelKeysAndTheRingHiddenForThePointer) {
  const Script script = Join({kToTable,
                              {"dump",                          // 0: no key yet: no ring
                               "key Right", "dump",             // 1: the ring on the first free card
                               "tap slot 27", "frames 1", "dump",  // 2: the pointer hides it
                               "key Left", "dump",              // 3: back where it was, not moved on
                               "key F11", "dump",               // 4: full screen asked
                               "key F11", "key N", "wait 0.5", "dump",  // 5: the new-game question
                               "key Escape", "wait 0.5", "dump",        // 6: the back key closes it
                               "key F1", "wait 0.5", "dump",            // 7: the rules
                               "key Escape", "wait 0.5", "dump"}});     // 8
  const ScriptRun run = RunScript(script, {"--seed", "0"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 9u);
  const auto& d = run.dumps;
  EXPECT_TRUE(d[0]["focus"].is_null());
  EXPECT_EQ(d[1]["focus"], CardFocus(d[0]["slots"][21]["card"]));
  EXPECT_TRUE(d[2]["focus"].is_null());
  EXPECT_EQ(d[3]["focus"], d[1]["focus"]);
  EXPECT_TRUE(d[4]["fullScreen"].get<bool>());
  EXPECT_FALSE(d[5]["fullScreen"].get<bool>());
  EXPECT_TRUE(d[5]["panels"]["ConfirmPanel"].get<bool>());
  // On a panel the ring moves to its controls.
  ASSERT_TRUE(d[5]["focus"].is_string()) << d[5]["focus"].dump();
  EXPECT_FALSE(d[6]["panels"]["ConfirmPanel"].get<bool>());
  EXPECT_TRUE(d[7]["panels"]["HelpPanel"].get<bool>());
  EXPECT_FALSE(d[8]["panels"]["HelpPanel"].get<bool>());
}

TEST(KeyboardPlay, TabReachesASettingAndEnterPressesIt) {
  Script script = kToTable;
  // Tab walks the table's controls to the settings button, then the panel's to the toggle.
  for (int i = 0; i < 30; ++i) script.insert(script.end(), {"key Tab", "dump"});
  const ScriptRun walk = RunScript(script, {"--seed", "0"});
  ASSERT_EQ(walk.result.status, 0) << walk.result.err;
  std::set<std::string> controls;
  int toSettings = -1;
  for (size_t i = 0; i < walk.dumps.size(); ++i) {
    const Json& f = walk.dumps[i]["focus"];
    ASSERT_TRUE(f.is_string()) << "Tab stands on controls only: " << f.dump();
    controls.insert(f.get<std::string>());
    if (f == "SettingsBtn" && toSettings < 0) toSettings = int(i) + 1;
  }
  EXPECT_TRUE(controls.count("UndoBtn") && controls.count("DrawBtn") && controls.count("HomeBtn"));
  ASSERT_GT(toSettings, 0);

  Script press = kToTable;
  for (int i = 0; i < toSettings; ++i) press.push_back("key Tab");
  press.insert(press.end(), {"key Return", "wait 0.5"});
  for (int i = 0; i < 12; ++i) press.insert(press.end(), {"key Tab", "dump"});
  const ScriptRun settings = RunScript(press, {"--seed", "0"});
  ASSERT_EQ(settings.result.status, 0) << settings.result.err;
  int toToggle = -1;
  for (size_t i = 0; i < settings.dumps.size() && toToggle < 0; ++i)
    if (settings.dumps[i]["focus"] == "LeftHandToggle") toToggle = int(i) + 1;
  ASSERT_GT(toToggle, 0) << "Tab never reached the left-hand toggle";
  EXPECT_TRUE(settings.dumps[0]["panels"]["SettingsPanel"].get<bool>());

  Script toggle = kToTable;
  for (int i = 0; i < toSettings; ++i) toggle.push_back("key Tab");
  toggle.insert(toggle.end(), {"key Return", "wait 0.5"});
  for (int i = 0; i < toToggle; ++i) toggle.push_back("key Tab");
  toggle.insert(toggle.end(), {"key Space", "dump", "key Escape", "wait 0.5", "dump"});
  const ScriptRun pressed = RunScript(toggle, {"--seed", "0"});
  ASSERT_EQ(pressed.result.status, 0) << pressed.result.err;
  ASSERT_EQ(pressed.dumps.size(), 2u);
  EXPECT_EQ(StoredValue(pressed.dumps[0], "LeftHand"), 1);
  EXPECT_FALSE(pressed.dumps[1]["panels"]["SettingsPanel"].get<bool>());
}

TEST(KeyboardPlay, UndoKeysTakeBackAPairMadeWithKeys) {
  // The first deal's bottom row: a king stands at slot 21.
  for (const char* undo : {"U", "Ctrl+Z"}) {
    SCOPED_TRACE(undo);
    const ScriptRun run = RunScript(Join({kToTable, {"key Right", "key Return", "wait 1", "dump",
                                                     std::string("key ") + undo, "wait 0.5", "dump"}}),
                                    {"--seed", "0"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_TRUE(run.dumps[0]["slots"][21]["empty"].get<bool>()) << "Enter did not remove the king";
    EXPECT_FALSE(run.dumps[1]["slots"][21]["empty"].get<bool>()) << "the undo key did not put it back";
    EXPECT_EQ(run.dumps[1]["moves"].get<int>(), run.dumps[0]["moves"].get<int>() + 1);
  }
}

TEST(KeyboardPlay, UnknownKeysAreBadLines) {
  const ScriptRun run = RunScript({"key Q"});
  EXPECT_EQ(run.result.status, 2);
  EXPECT_NE(run.result.err.find("unknown key 'Q'"), std::string::npos) << run.result.err;
}

}  // namespace
}  // namespace velmora::apptest
