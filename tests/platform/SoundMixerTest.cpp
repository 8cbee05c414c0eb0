#include "platform/SoundMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora {
namespace {

SoundMixer::Samples Clip(std::vector<int16_t> s) { return std::make_shared<const std::vector<int16_t>>(std::move(s)); }

// Mixes frames of stereo and returns the left channel, checking the right one matches.
std::vector<int16_t> Mixed(SoundMixer& m, size_t frames) {
  std::vector<int16_t> out(frames * 2, 777);
  m.Mix(out.data(), frames, 2);
  std::vector<int16_t> left;
  for (size_t i = 0; i < frames; ++i) {
    EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
    left.push_back(out[2 * i]);
  }
  return left;
}

TEST(SoundMixer, PlaysOnceAtItsVolumeAndEndsWithTheClip) {
  SoundMixer m;
  const int v = m.AddVoice();
  m.SetVolume(v, 0.5f);
  m.Play(v, Clip({1000, -1000, 20000}), false);
  EXPECT_TRUE(m.IsPlaying(v));
  EXPECT_EQ(Mixed(m, 5), (std::vector<int16_t>{500, -500, 10000, 0, 0}));
  EXPECT_FALSE(m.IsPlaying(v));
  // A clip that ends exactly at a buffer's end is over at once.
  m.Play(v, Clip({10, 20}), false);
  EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{5, 10}));
  EXPECT_FALSE(m.IsPlaying(v));
}

// A host stops calling the mixer while it is silent, so Silent must turn true
// exactly when the last voice ends and false when any plays.
TEST(SoundMixer, IsSilentOnlyWhileNoVoicePlays) {
  SoundMixer m;
  EXPECT_TRUE(m.Silent());
  const int a = m.AddVoice(), b = m.AddVoice();
  EXPECT_TRUE(m.Silent());
  m.Play(a, Clip({1, 2}), false);
  m.Play(b, Clip({1, 2, 3, 4}), false);
  EXPECT_FALSE(m.Silent());
  Mixed(m, 2);  // a ends, b goes on
  EXPECT_FALSE(m.Silent());
  Mixed(m, 2);
  EXPECT_TRUE(m.Silent());
  m.Play(a, Clip({1}), true);
  Mixed(m, 8);
  EXPECT_FALSE(m.Silent());  // a loop never ends by itself
  m.Stop(a);
  EXPECT_TRUE(m.Silent());
  m.Play(b, Clip({}), false);  // nothing to play is no sound
  EXPECT_TRUE(m.Silent());
}

TEST(SoundMixer, LoopsAcrossBuffersUntilStopped) {
  SoundMixer m;
  const int v = m.AddVoice();
  m.Play(v, Clip({1, 2, 3}), true);
  EXPECT_EQ(Mixed(m, 4), (std::vector<int16_t>{1, 2, 3, 1}));
  EXPECT_EQ(Mixed(m, 4), (std::vector<int16_t>{2, 3, 1, 2}));
  EXPECT_TRUE(m.IsPlaying(v));
  m.Stop(v);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{0, 0}));
}

TEST(SoundMixer, SumsVoicesAndClipsTheSum) {
  SoundMixer m;
  const int a = m.AddVoice(), b = m.AddVoice(), c = m.AddVoice();
  m.Play(a, Clip({30000, -30000, 100}), false);
  m.Play(b, Clip({30000, -30000, 200}), false);
  m.SetVolume(c, 0.0f);
  m.Play(c, Clip({30000, 30000, 30000}), false);
  EXPECT_EQ(Mixed(m, 3), (std::vector<int16_t>{32767, -32768, 300}));
}

TEST(SoundMixer, PlayRestartsAndAGivenBackVoiceComesBackSilent) {
  SoundMixer m;
  const int v = m.AddVoice();
  m.SetVolume(v, 0.25f);
  m.Play(v, Clip({400, 800, 1200}), true);
  Mixed(m, 2);
  m.Play(v, Clip({4000, 4000}), false);  // cuts off the loop, from the start
  EXPECT_EQ(Mixed(m, 3), (std::vector<int16_t>{1000, 1000, 0}));
  m.Play(v, Clip({4000}), true);
  m.RemoveVoice(v);
  const int again = m.AddVoice();
  EXPECT_EQ(again, v);
  EXPECT_FALSE(m.IsPlaying(again));
  m.Play(again, Clip({4000}), false);  // full volume again
  EXPECT_EQ(Mixed(m, 1), (std::vector<int16_t>{4000}));
  // Calls on a voice that was never made change nothing.
  m.Play(99, Clip({1}), true);
  EXPECT_FALSE(m.IsPlaying(99));
}

}  // namespace
}  // namespace velmora
