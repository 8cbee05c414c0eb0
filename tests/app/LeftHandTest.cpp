// The left-hand setting: the toggle stores "LeftHand" and the table under the
// settings panel takes the other hand's places at once, in both layouts.

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

constexpr int kOwnerStock = 30;

// The x of the stock's cards and of the pyramid's apex (slot 0) in a dump.
struct Places {
  double stockX = 0;
  double apexX = 0;
};

Places PlacesIn(const Json& dump) {
  Places p;
  const long long apex = dump["slots"][0]["card"].get<long long>();
  bool stockSeen = false;
  for (const Json& c : dump["cards"]) {
    if (c["owner"].get<int>() == kOwnerStock && !stockSeen) {
      p.stockX = c["x"].get<double>();
      stockSeen = true;
    }
    if (c["seq"].get<long long>() == apex) p.apexX = c["x"].get<double>();
  }
  EXPECT_TRUE(stockSeen) << "no card in the stock";
  return p;
}

struct Layout {
  const char* name;
  Script setup;
};

TEST(LeftHandTest, ToggleStoresTheHandAndReLaysTheTableAtOnce) {
  const Layout layouts[] = {
      {"portrait", {}},
      {"landscape", {"screen 1280 720", "orientation landscape-left"}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const Script script = Join({layout.setup,
                                {"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.5", "click SettingsBtn",
                                 "wait 1", "dump", "click LeftHandToggle", "frames 1", "dump", "click LeftHandToggle",
                                 "frames 1", "dump"}});
    const ScriptRun run = RunScript(script, {"--seed", "0"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    const Places right = PlacesIn(run.dumps[0]), left = PlacesIn(run.dumps[1]), back = PlacesIn(run.dumps[2]);

    EXPECT_EQ(StoredValue(run.dumps[0], "LeftHand"), 0);
    EXPECT_FALSE(run.dumps[0]["settings"]["leftHand"].get<bool>());
    EXPECT_EQ(StoredValue(run.dumps[1], "LeftHand"), 1);
    EXPECT_TRUE(run.dumps[1]["settings"]["leftHand"].get<bool>());
    EXPECT_EQ(StoredValue(run.dumps[2], "LeftHand"), 0);

    // The stock changes sides of the pyramid (in landscape the pyramid
    // crosses over too), and comes back with the second toggle.
    EXPECT_LT((right.stockX - right.apexX) * (left.stockX - left.apexX), 0)
        << "the stock stays on the same side of the pyramid";
    EXPECT_DOUBLE_EQ(back.stockX, right.stockX);
    EXPECT_DOUBLE_EQ(back.apexX, right.apexX);
  }
}

}  // namespace
}  // namespace velmora::apptest
