/*
 * Mixes mono 16-bit clips into interleaved output, writing the same sample to each channel.
 * Callers hold a voice by its index in voices_; Play gives it a clip and Mix advances it from its
 * saved position. Find screens the index, so one that is out of range or not in use has no effect.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

// Takes the first free slot before growing, so other indices keep their meaning, but a removed
// index can come to name a new voice.
int SoundMixer::AddVoice() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].inUse) {
      voices_[i] = Voice{};
      voices_[i].inUse = true;
      return static_cast<int>(i);
    }
  voices_.push_back(Voice{});
  voices_.back().inUse = true;
  return static_cast<int>(voices_.size() - 1);
}

void SoundMixer::RemoveVoice(int voice) {
  if (Voice* v = Find(voice)) *v = Voice{};
}

SoundMixer::Voice* SoundMixer::Find(int voice) {
  if (voice < 0 || static_cast<size_t>(voice) >= voices_.size() || !voices_[size_t(voice)].inUse) return nullptr;
  return &voices_[size_t(voice)];
}

const SoundMixer::Voice* SoundMixer::Find(int voice) const { return const_cast<SoundMixer*>(this)->Find(voice); }

void SoundMixer::Play(int voice, Samples samples, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  v->samples = std::move(samples);
  v->position = 0;
  v->loop = loop;
  // Mix relies on this: a playing voice has at least one sample, so wrapping a loop to 0 is a
  // valid read.
  v->playing = v->samples && !v->samples->empty();
}

void SoundMixer::Stop(int voice) {
  if (Voice* v = Find(voice)) {
    v->playing = false;
    v->samples.reset();
  }
}

void SoundMixer::StopAll() {
  for (Voice& v : voices_) {
    v.playing = false;
    v.samples.reset();
  }
}

bool SoundMixer::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

bool SoundMixer::Silent() const {
  return std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; });
}

void SoundMixer::SetVolume(int voice, float volume) {
  if (Voice* v = Find(voice)) v->gain = static_cast<int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kUnity));
}

void SoundMixer::Mix(int16_t* out, size_t frames, int channels) {
  sum_.assign(frames, 0);
  for (Voice& v : voices_) {
    if (!v.playing) continue;
    const std::vector<int16_t>& s = *v.samples;
    for (size_t i = 0; i < frames; ++i) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      // Gain is fixed-point with 15 fraction bits: 16384 turns a sample of 1000 into 500.
      sum_[i] += (int32_t{s[v.position++]} * v.gain) >> 15;
    }
    // A clip that ran out is over now, not at the next buffer.
    if (!v.loop && v.position >= s.size()) Stop(static_cast<int>(&v - voices_.data()));
  }
  for (size_t i = 0; i < frames; ++i) {
    // Voices are summed first and clipped only here: 30000 + 10000 comes out as 32767.
    const auto sample = static_cast<int16_t>(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
    for (int c = 0; c < channels; ++c) *out++ = sample;
  }
}

}  // namespace velmora
