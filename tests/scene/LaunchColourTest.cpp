// A launch with a table colour other than the first shows that colour and
// no other, from the first frame through the splash to the home screen.

#include <gtest/gtest.h>

#include <set>

#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"
#include "screens/SceneScript.h"
#include "tests/support/SharedAssets.h"

namespace velmora {
namespace {

TEST(LaunchColour, EveryFrameShowsOnlyTheChosenTableColour) {
  const SceneAssets& assets = testing::SharedAssets();
  const int themes = assets.art.BackgroundCount();
  ASSERT_GE(themes, 3);
  for (int chosen = 1; chosen < themes; ++chosen) {
    SCOPED_TRACE(chosen);
    BasicDevice device;
    MemoryPrefStore prefs;
    prefs.SetInt("BackgroundInFocus", chosen);
    prefs.SetInt("FirstTime", 0);
    SilentAudio audio;
    Engine engine(device, prefs, audio, 1);
    const Scene scene = BuildScene(engine, assets);
    engine.Boot();
    HeadlessHost host(engine);
    int frame = 0;
    for (; frame < 300; ++frame) {
      DrawList list;
      CollectDrawList(engine.Root(), list);
      for (const DrawItem& item : list)
        for (int t = 0; t < themes; ++t)
          if (t != chosen && item.picture == assets.art.Background(t)) {
            ADD_FAILURE() << "frame " << frame << " shows table colour " << t;
            frame = 1000;
          }
      host.RunFrames(1);
    }
    EXPECT_TRUE(scene.scenes->HomePanel->ActiveSelf()) << "the launch reached the home screen";
  }
}

}  // namespace
}  // namespace velmora
