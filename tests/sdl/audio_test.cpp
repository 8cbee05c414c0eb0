#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/sdl/SdlAudio.h"

namespace velmora {
namespace {

// Polls until done() or the time runs out.
bool Within(double seconds, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

AudioClipRef Tone(int samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->samples.assign(size_t(samples), 1000);
  return clip;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    audio_ = SdlAudio::Open(&error, kIdle);
    ASSERT_TRUE(audio_) << error;
  }
  static constexpr double kIdle = 0.05;
  std::unique_ptr<SdlAudio> audio_;
};

// The device closes after a spell of silence, opens again for the next
// sound, which then plays to its end, and closes once more after it.
TEST_F(SdlAudioTest, ClosesWhileSilentAndOpensAgainForASound) {
  EXPECT_TRUE(Within(5, [&] { return !audio_->DeviceOpen(); }));
  auto player = audio_->CreatePlayer();
  player->Play(Tone(441));  // 10 ms
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(Within(5, [&] { return audio_->DeviceOpen(); }));
  EXPECT_TRUE(Within(5, [&] { return !player->IsPlaying(); }));
  EXPECT_TRUE(Within(5, [&] { return !audio_->DeviceOpen(); }));
}

// A looping sound keeps the device open past the idle time; stopping it
// lets the device close.
TEST_F(SdlAudioTest, StaysOpenWhileASoundLoops) {
  auto player = audio_->CreatePlayer();
  player->SetLoop(true);
  player->Play(Tone(441));
  ASSERT_TRUE(Within(5, [&] { return audio_->DeviceOpen(); }));
  EXPECT_FALSE(Within(6 * kIdle, [&] { return !audio_->DeviceOpen(); }));
  EXPECT_TRUE(player->IsPlaying());
  player->Stop();
  EXPECT_TRUE(Within(5, [&] { return !audio_->DeviceOpen(); }));
}

// A press opens the closed device before any sound, and the idle time runs
// from the last press: a device that kept the first press's time would close
// within the idle time of the second. (A longer idle time here, so that a
// stalled test thread still finds the device open at its second press.)
TEST(SdlAudioPressTest, APressOpensTheDeviceAheadAndHoldsItForTheIdleTime) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  constexpr double kIdle = 0.3;
  std::string error;
  auto audio = SdlAudio::Open(&error, kIdle);
  ASSERT_TRUE(audio) << error;
  ASSERT_TRUE(Within(5, [&] { return !audio->DeviceOpen(); }));
  audio->ExpectSound();
  ASSERT_TRUE(Within(5, [&] { return audio->DeviceOpen(); }));
  std::this_thread::sleep_for(std::chrono::duration<double>(0.8 * kIdle));
  const auto pressed = std::chrono::steady_clock::now();
  audio->ExpectSound();
  ASSERT_TRUE(Within(5, [&] { return audio->DeviceOpen(); }));
  ASSERT_TRUE(Within(5, [&] { return !audio->DeviceOpen(); }));
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count(), kIdle);

  // The sound that follows a press plays to its end on the device it opened.
  audio->ExpectSound();
  ASSERT_TRUE(Within(5, [&] { return audio->DeviceOpen(); }));
  auto player = audio->CreatePlayer();
  player->Play(Tone(441));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(Within(5, [&] { return !player->IsPlaying(); }));
  EXPECT_TRUE(Within(5, [&] { return !audio->DeviceOpen(); }));
}

}  // namespace
}  // namespace velmora
