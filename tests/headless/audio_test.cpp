/*
 * Checks the two audio backends that make no sound: HeadlessAudio, which works out from a clock
 * whether a player would still be playing, and SilentAudio, which accepts calls and never plays.
 * The clock is a plain variable in the fixture, so tests move time by assigning to it.
 * HeadlessAudio also logs the clips its players start, and that log is shared between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudio.h"

namespace velmora {
namespace {

AudioClipRef ClipOf(std::string name, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // The samples are all zero; only their number matters, since it gives the clip its length.
  clip->samples.assign(size_t(seconds * clip->sampleRate), 0);
  return clip;
}

class HeadlessAudioTest : public testing::Test {
 protected:
  double now = 10.0;
  // The callback reads the member at each call, so a change to now reaches players that already
  // exist.
  HeadlessAudio audio{[this] { return now; }};
  AudioClipRef half = ClipOf("half", 0.5);
};

TEST_F(HeadlessAudioTest, PlayerPlaysForTheClipsDurationOrForEverWhenLooping) {
  struct Case {
    bool loop;
    double elapsed;
    bool playing;
  };
  // The end is exclusive: at 0.499 s the clip plays, at exactly 0.5 s it is over. A start at 10.0
  // keeps 10.5 exact in binary, so rounding cannot blur that limit.
  const Case cases[] = {
      {false, 0.0, true},  {false, 0.499, true}, {false, 0.5, false},
      {false, 3.0, false}, {true, 0.5, true},    {true, 1000.0, true},
  };
  for (const Case& c : cases) {
    auto player = audio.CreatePlayer();
    EXPECT_FALSE(player->IsPlaying()) << "before any Play";
    player->SetLoop(c.loop);
    const double start = now;
    player->Play(half);
    now = start + c.elapsed;
    EXPECT_EQ(player->IsPlaying(), c.playing) << "loop " << c.loop << ", " << c.elapsed << " s in";
    // Puts the clock back so that each case starts at 10.0.
    now = start;
  }
}

TEST_F(HeadlessAudioTest, StopEndsPlaybackAndPlayStartsOverFromTheBeginning) {
  auto player = audio.CreatePlayer();
  player->SetLoop(true);
  player->Play(half);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying()) << "a stopped loop";

  player->SetLoop(false);
  player->Play(half);
  now += 0.4;
  player->Play(half);
  // This is 0.8 s after the first Play but only 0.4 s after the second, so the clip plays only if
  // its start time was replaced.
  now += 0.4;
  EXPECT_TRUE(player->IsPlaying()) << "the second Play restarted the clip";
  now += 0.1;
  EXPECT_FALSE(player->IsPlaying());

  player->Play(half);
  EXPECT_TRUE(player->IsPlaying()) << "Play after the end";
  // A null clip ends the one in progress instead of leaving it running.
  player->Play(nullptr);
  EXPECT_FALSE(player->IsPlaying()) << "Play with no clip";
}

TEST_F(HeadlessAudioTest, LoopingIsDecidedWhenPlayIsCalled) {
  auto player = audio.CreatePlayer();
  player->Play(half);
  // Too late for the current playback, which ends after 0.5 s as a single run.
  player->SetLoop(true);
  now += 1.0;
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(HeadlessAudioTest, TakeStartedListsEveryStartInOrderOnce) {
  auto effects = audio.CreatePlayer();
  auto music = audio.CreatePlayer();
  effects->Play(ClipOf("click", 0.05));
  music->Play(ClipOf("music", 20.0));
  effects->Play(ClipOf("swap", 0.3));
  effects->Play(nullptr);
  effects->Stop();
  // The null clip adds no entry, and Stop does not take back the start of "swap".
  EXPECT_EQ(audio.TakeStarted(), (std::vector<std::string>{"click", "music", "swap"}));
  EXPECT_TRUE(audio.TakeStarted().empty());

  effects->Play(half);
  effects->Play(half);
  EXPECT_EQ(audio.TakeStarted(), (std::vector<std::string>{"half", "half"}));
}

TEST(SilentAudio, PlayersAcceptEverythingAndNeverPlay) {
  SilentAudio audio;
  auto player = audio.CreatePlayer();
  player->SetLoop(true);
  player->SetVolume(0.5f);
  // A looping clip would play for ever on the headless player, so this is the strongest case for
  // staying silent.
  player->Play(ClipOf("music", 20.0));
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace velmora
