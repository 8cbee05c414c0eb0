/*
 * Checks that a DeferredAudio can be used before its real device exists. A player made early plays
 * nothing at first, then plays on the device given to Attach, with the loop setting it was given
 * before. Attach takes the device by unique_ptr, so the tests read results through a raw pointer
 * or a counter kept outside it.
 */
#include <gtest/gtest.h>

#include "platform/DeferredAudio.h"
#include "platform/headless/HeadlessAudio.h"

namespace velmora {
namespace {

AudioClipRef Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(44100, 0);  // one second
  return c;
}

TEST(DeferredAudioTest, PlayersMadeBeforeTheDeviceIsAttachedAreSilentThenFollowIt) {
  double now = 0;
  auto real = std::make_unique<HeadlessAudio>([&now] { return now; });
  HeadlessAudio* recorder = real.get();
  DeferredAudio audio;
  auto early = audio.CreatePlayer();
  early->SetLoop(true);
  early->Play(Clip("click"));  // nothing to play it on yet
  EXPECT_FALSE(early->IsPlaying());
  EXPECT_FALSE(audio.Attached());

  audio.Attach(std::move(real));
  EXPECT_TRUE(audio.Attached());
  auto late = audio.CreatePlayer();
  early->Play(Clip("music"));
  late->Play(Clip("swap"));
  EXPECT_EQ(recorder->TakeStarted(), (std::vector<std::string>{"music", "swap"}));
  // Clips last one second, so by this clock the one-shot "swap" has run out while "music" loops
  // on.
  now = 5;
  EXPECT_TRUE(early->IsPlaying()) << "the loop asked for before the device came is kept";
  EXPECT_FALSE(late->IsPlaying());
  early->Stop();
  EXPECT_FALSE(early->IsPlaying());
}

// Counts the presses it is told of.
class ExpectingAudio : public AudioDevice {
 public:
  explicit ExpectingAudio(int& expected) : expected_(expected) {}
  std::unique_ptr<AudioPlayer> CreatePlayer() override { return nullptr; }
  void ExpectSound() override { ++expected_; }

 private:
  int& expected_;
};

TEST(DeferredAudioTest, APressReachesTheDeviceOnceAttached) {
  int expected = 0;
  DeferredAudio audio;
  audio.ExpectSound();  // no device yet: nothing to wake
  audio.Attach(std::make_unique<ExpectingAudio>(expected));
  // The press made before Attach is dropped, not kept and passed on later.
  EXPECT_EQ(expected, 0);
  audio.ExpectSound();
  audio.ExpectSound();
  EXPECT_EQ(expected, 2);
}

}  // namespace
}  // namespace velmora
