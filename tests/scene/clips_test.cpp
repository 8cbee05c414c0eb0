/*
 * Measures the generated sound clips straight from their 16-bit samples. A table of cases sends
 * the five makers through the same checks of name, length, loudness, quiet ends and repeatability.
 * The dealing sound is then scanned for gaps and the music for clicks, and a last test ties the
 * fields of the collected set to the clip names. Levels are fractions of full scale.
 */
#include "scene/Clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr double kFullScale = 32767.0;

double Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int loudest = 0;
  for (size_t i = from; i < to; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
  return loudest / kFullScale;
}

// The range must not be empty, since zero divided by zero gives NaN, which fails the comparisons
// made with it.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(to - from)) / kFullScale;
}

struct ClipCase {
  const char* name;
  AudioClipRef (*make)();
  double minSeconds, maxSeconds;
  // googletest finds this by argument-dependent lookup and shows a failing case by its name
  // instead of its raw bytes.
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

class EveryClip : public testing::TestWithParam<ClipCase> {};

TEST_P(EveryClip, IsNamedAudibleUnclippedAndStartsAndEndsAtSilence) {
  const ClipCase& c = GetParam();
  const AudioClipRef clip = c.make();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, c.name);
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_GE(clip->Duration(), c.minSeconds);
  EXPECT_LE(clip->Duration(), c.maxSeconds);
  const auto& s = clip->samples;
  ASSERT_FALSE(s.empty());
  EXPECT_LT(Peak(s, 0, s.size()), 0.9);
  const double rms = Rms(s, 0, s.size());
  EXPECT_GT(rms, 0.01) << "too quiet to hear";
  EXPECT_LT(rms, 0.25) << "louder than a game sound should be";
  // A wave that begins or ends far from zero is heard as a click. The limit allows a magnitude of
  // 327, as 0.01 * 32767 is 327.67.
  EXPECT_LE(std::abs(s.front()) / kFullScale, 0.01);
  EXPECT_LE(std::abs(s.back()) / kFullScale, 0.01);
}

TEST_P(EveryClip, IsTheSameOnEveryCall) {
  EXPECT_EQ(GetParam().make()->samples, GetParam().make()->samples);
}

INSTANTIATE_TEST_SUITE_P(Clips, EveryClip,
                         testing::Values(ClipCase{"click", MakeClickClip, 0.04, 0.06},
                                         ClipCase{"reveal", MakeRevealClip, 0.12, 0.2},
                                         ClipCase{"swap", MakeSwapClip, 0.25, 0.4},
                                         ClipCase{"distribute", MakeDistributeClip, 1.7, 1.9},
                                         ClipCase{"music", MakeMusicClip, 16.0, 30.0}),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DistributeClip, SoundsInEveryThirtiethOfASecondOfTheDeal) {
  const AudioClipRef clip = MakeDistributeClip();
  const auto& s = clip->samples;
  const double overall = Rms(s, 0, s.size());
  const size_t window = size_t(0.03 * clip->sampleRate);
  // Windows of 1323 samples advance by 661, so a gap across the border of two windows still falls
  // largely inside another.
  for (size_t from = size_t(0.05 * clip->sampleRate);
       from + window < size_t(1.65 * clip->sampleRate); from += window / 2) {
    EXPECT_GT(Rms(s, from, from + window), 0.3 * overall)
        << "a gap at " << double(from) / clip->sampleRate << " s";
  }
}

// Played round and round, the music has no click anywhere, the loop point
// included: nowhere does the wave bend much more sharply than in the 10 ms
// around that place.
TEST(MusicClip, HasNoClickAnywhereNotEvenWhereItLoops) {
  const AudioClipRef clip = MakeMusicClip();
  const auto& s = clip->samples;
  const long n = long(s.size());
  // The remainder of a negative index is negative, hence the added n: at(-1) reads sample n - 1,
  // the one heard just before sample 0.
  auto at = [&](long i) { return double(s[size_t((i % n + n) % n)]); };
  // Second difference: a steady ramp 10, 20, 30 gives 0, while a jump 0, 0, 100 gives 100.
  auto bend = [&](long i) { return std::abs(at(i - 1) - 2.0 * at(i) + at(i + 1)); };
  long sharpest = 0;
  for (long i = 1; i < n; ++i) {
    if (bend(i) > bend(sharpest)) sharpest = i;
  }
  double around = 0.0;
  // Starts at 3 because a click also bends the samples right beside it, which would raise the
  // level it is compared with.
  for (long d = 3; d < long(0.01 * clip->sampleRate); ++d) {
    around = std::max({around, bend(sharpest - d), bend(sharpest + d)});
  }
  EXPECT_LE(bend(sharpest), 2.0 * around)
      << "a click at " << double(sharpest) / clip->sampleRate << " s";
}

TEST(GameClips, HoldEachSoundUnderItsName) {
  const GameClips clips = MakeGameClips();
  const std::pair<const AudioClipRef*, const char*> expected[] = {{&clips.click, "click"},
                                                                  {&clips.reveal, "reveal"},
                                                                  {&clips.swap, "swap"},
                                                                  {&clips.distribute, "distribute"},
                                                                  {&clips.music, "music"}};
  for (const auto& [clip, name] : expected) {
    ASSERT_NE(*clip, nullptr) << name;
    EXPECT_EQ((*clip)->name, name);
  }
}

}  // namespace
}  // namespace velmora
