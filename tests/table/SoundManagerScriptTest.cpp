/*
 * Drives the sound script through a booted engine whose audio device writes every play and stop
 * request to one shared log. Each test builds its own SoundFixture, sets preferences, calls the
 * script, then compares the log with expected strings and checks which players are still playing.
 * Since the players share that log, a comparison also fixes the order of requests and rules out
 * extra ones. Preferences are changed after boot, so the tests rely on the script reading them at
 * each request.
 */
#include "table/SoundManagerScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "prefs/MemoryPrefStore.h"
#include "tests/table/RecordingAudio.h"

namespace velmora {
namespace {

using testing::MakeClip;
using testing::RecordingAudio;

struct SoundFixture {
  // The engine is constructed from the three members above it, so they must stay declared before
  // it.
  BasicDevice device;
  MemoryPrefStore prefs;
  RecordingAudio audio;
  Engine engine{device, prefs, audio, 1};
  SoundManagerScript* sound = nullptr;

  SoundFixture() {
    sound = &engine.Root().AddChild("Sound").AddComponent<SoundManagerScript>();
    sound->BgSFX = MakeClip("bg");
    sound->ClickSFX = MakeClip("click");
    sound->SwapSFX = MakeClip("swap");
    sound->DistSFX = MakeClip("dist");
    sound->RevealSFX = MakeClip("reveal");
    engine.Boot();
    // Discards whatever booting logged, so a test sees only the requests it causes itself.
    audio.log.clear();
  }
  // The cast is unchecked: p must be a non-null player made by this fixture's audio device, which
  // creates nothing but RecordingAudio::Player.
  std::string NameOf(AudioPlayer* p) const { return static_cast<RecordingAudio::Player*>(p)->Name(); }
  // Must match the recorder's wording exactly; for a player named player0 and clip "swap" this
  // gives "player0: play swap".
  std::string Play(AudioPlayer* p, const std::string& clip) const { return NameOf(p) + ": play " + clip; }
  std::string Stop(AudioPlayer* p) const { return NameOf(p) + ": stop"; }
};

TEST(SoundManagerScript, AwakeMakesThreeSeparatePlayersOnlyTheMusicLoops) {
  SoundFixture f;
  ASSERT_NE(f.sound->BgMusicSource, nullptr);
  ASSERT_NE(f.sound->SoundSource, nullptr);
  ASSERT_NE(f.sound->DistSource, nullptr);
  // Inequality is not transitive, so all three pairs are compared.
  EXPECT_NE(f.sound->BgMusicSource, f.sound->SoundSource);
  EXPECT_NE(f.sound->SoundSource, f.sound->DistSource);
  EXPECT_NE(f.sound->BgMusicSource, f.sound->DistSource);
  EXPECT_TRUE(static_cast<RecordingAudio::Player*>(f.sound->BgMusicSource)->looping);
  EXPECT_FALSE(static_cast<RecordingAudio::Player*>(f.sound->DistSource)->looping);
  EXPECT_FALSE(static_cast<RecordingAudio::Player*>(f.sound->SoundSource)->looping);
  EXPECT_TRUE(f.audio.log.empty());
}

struct EffectCase {
  const char* name;
  std::function<void(SoundManagerScript&)> ask;
  // A lookup rather than a pointer, because every fixture has players of its own.
  std::function<AudioPlayer*(SoundManagerScript&)> player;
  const char* clip;
};

const std::vector<EffectCase>& Effects() {
  // Built once on first use and shared by tests; the lambdas capture nothing, so no entry refers
  // to a dead fixture.
  static const std::vector<EffectCase> cases{
      {"click", [](SoundManagerScript& s) { s.PlayClickSound(); }, [](SoundManagerScript& s) { return s.SoundSource; },
       "click"},
      {"reveal", [](SoundManagerScript& s) { s.PlayCardReveal(); },
       [](SoundManagerScript& s) { return s.SoundSource; }, "reveal"},
      {"swap", [](SoundManagerScript& s) { s.PlayCardSwapping(); },
       [](SoundManagerScript& s) { return s.SoundSource; }, "swap"},
      {"distribute", [](SoundManagerScript& s) { s.PlayDistribute(); },
       [](SoundManagerScript& s) { return s.DistSource; }, "dist"},
  };
  return cases;
}

TEST(SoundManagerScript, EachEffectPlaysItsClipOnItsPlayerOnlyWhenSoundsIsOne) {
  struct Setting {
    std::optional<int> sounds;
    bool plays;
  };
  // An absent value counts as on, while 2 and -1 show that merely being nonzero is not enough.
  const Setting settings[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const EffectCase& effect : Effects()) {
    for (const Setting& setting : settings) {
      SCOPED_TRACE(std::string(effect.name) + " sounds=" + (setting.sounds ? std::to_string(*setting.sounds) : "absent"));
      // A new fixture for each pair keeps a sound started by one setting from adding a stop to the
      // next one's log.
      SoundFixture f;
      if (setting.sounds) f.prefs.SetInt("Sounds", *setting.sounds);
      effect.ask(*f.sound);
      AudioPlayer* player = effect.player(*f.sound);
      if (setting.plays)
        EXPECT_EQ(f.audio.log, std::vector<std::string>{f.Play(player, effect.clip)});
      else
        EXPECT_TRUE(f.audio.log.empty());
      EXPECT_EQ(player->IsPlaying(), setting.plays);
    }
  }
}

TEST(SoundManagerScript, ANewEffectCutsOffTheOneOnTheSharedPlayer) {
  SoundFixture f;
  AudioPlayer* shared = f.sound->SoundSource;
  f.sound->PlayCardSwapping();
  f.sound->PlayCardReveal();
  // The first request finds the player idle and logs no stop. The extra parentheses keep the macro
  // from splitting the braced list at its commas.
  EXPECT_EQ(f.audio.log, (std::vector<std::string>{f.Play(shared, "swap"), f.Stop(shared), f.Play(shared, "reveal")}));

  // Two clicks in a row restart the click: one is heard.
  f.audio.log.clear();
  f.sound->PlayClickSound();
  f.sound->PlayClickSound();
  // The reveal clip is still playing here, since recorded clips never end, so even the first click
  // begins with a stop.
  EXPECT_EQ(f.audio.log, (std::vector<std::string>{f.Stop(shared), f.Play(shared, "click"), f.Stop(shared),
                                                   f.Play(shared, "click")}));
  EXPECT_TRUE(shared->IsPlaying());
}

TEST(SoundManagerScript, AskingForAnEffectWithSoundOffStillSilencesThePlayer) {
  for (const EffectCase& effect : Effects()) {
    SCOPED_TRACE(effect.name);
    SoundFixture f;
    effect.ask(*f.sound);
    AudioPlayer* player = effect.player(*f.sound);
    ASSERT_TRUE(player->IsPlaying());
    f.prefs.SetInt("Sounds", 0);
    f.audio.log.clear();
    effect.ask(*f.sound);
    // A lone stop shows that the old sound is cut even though the setting then prevents a new one.
    EXPECT_EQ(f.audio.log, std::vector<std::string>{f.Stop(player)});
    EXPECT_FALSE(player->IsPlaying());
  }
}

TEST(SoundManagerScript, TheDealingSoundRunsAlongsideEffectsUntilStopped) {
  SoundFixture f;
  f.sound->PlayDistribute();
  f.sound->PlayCardSwapping();
  f.sound->PlayClickSound();
  EXPECT_TRUE(f.sound->DistSource->IsPlaying());
  f.sound->StopDistribute();
  EXPECT_FALSE(f.sound->DistSource->IsPlaying());
  EXPECT_TRUE(f.sound->SoundSource->IsPlaying());
  f.audio.log.clear();
  f.sound->StopDistribute();  // not playing: nothing to stop
  EXPECT_TRUE(f.audio.log.empty());
}

TEST(SoundManagerScript, BackgroundMusicPlaysOnlyWhenBgMusicIsOne) {
  struct Case {
    std::optional<int> bgMusic;
    bool plays;
  };
  // Unlike "Sounds", an absent "BgMusic" counts as off.
  for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(c.bgMusic ? std::to_string(*c.bgMusic) : "absent");
    SoundFixture f;
    AudioPlayer* music = f.sound->BgMusicSource;
    // Started by hand so that the off cases have something to stop.
    music->Play(MakeClip("earlier"));
    f.audio.log.clear();
    if (c.bgMusic) f.prefs.SetInt("BgMusic", *c.bgMusic);
    f.sound->HandleBgMusic();
    // When music is on, the new clip replaces the earlier one with a single play request and no
    // stop before it.
    EXPECT_EQ(f.audio.log, std::vector<std::string>{c.plays ? f.Play(music, "bg") : f.Stop(music)});
    EXPECT_EQ(music->IsPlaying(), c.plays);
  }
}

TEST(SoundManagerScript, MusicOffWithNothingPlayingDoesNothing) {
  SoundFixture f;
  f.sound->HandleBgMusic();
  EXPECT_TRUE(f.audio.log.empty());
}

}  // namespace
}  // namespace velmora
