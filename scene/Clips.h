#pragma once
// The game's sounds, synthesised in code: four short effects and a loop of
// background music. Every clip is mono 16-bit at 44100 Hz, peaks well below
// full scale and is the same on every run (noise comes from a seeded
// generator of our own).

#include "platform/Audio.h"

namespace velmora {

// The sample rate of every clip made here.
inline constexpr int kClipSampleRate = 44100;

// "click": a soft, short wooden tick for buttons (about 50 ms).
AudioClipRef MakeClickClip();
// "reveal": a card flicked over onto a pile, a papery swish and a light tap
// (about 170 ms).
AudioClipRef MakeRevealClip();
// "swap": a bright rising two-note chime over a faint airy swoosh, for cards
// leaving the table (about 360 ms).
AudioClipRef MakeSwapClip();
// "distribute": a dealing riffle, one soft card flick every 0.03 s for 1.8 s.
AudioClipRef MakeDistributeClip();
// "refuse": a quiet low double pluck for a tap the rules refuse (about 160 ms).
AudioClipRef MakeRefuseClip();
// "win": a rising arpeggio of bells for a cleared pyramid (about 1.6 s).
AudioClipRef MakeWinClip();
// "music": a calm eight-bar phrase in F major (pads, bass, plucked arpeggio
// and a bell melody), 24 s long, whose last sample runs on into its first so
// it loops without a seam. It takes tens of milliseconds to make; callers
// that start quickly may make it later than the effects.
AudioClipRef MakeMusicClip();

// The clips the sound player uses.
struct GameClips {
  AudioClipRef click, reveal, swap, distribute, music, refuse, win;
};
// Every clip; the music only when asked for.
GameClips MakeGameClips(bool withMusic = true);

}  // namespace velmora
