/*
 * Plays the win as a single coroutine: Run launches the cards from the apex, then sets the light
 * and the score each frame from the time since it began, and drops the cards once on the way. The
 * card flights themselves are left to the tweens, so only their starts are timed here. Play begins
 * again from the start, and Skip hides the node at once and leaves a flag that stands until the
 * next Play.
 */
#include "table/WinCelebrationScript.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/GameScript.h"
#include "game/Timings.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"
#include "table/CardImageManager.h"
#include "table/SoundManagerScript.h"

namespace velmora {

namespace {

// The aces and kings of the four suits, by card index.
constexpr int kBurstFaces[] = {0, 12, 13, 25, 26, 38, 39, 51};
constexpr double kBurst = 0.45;      // out of the light
constexpr double kFallAfter = 0.4;   // then they fall away
constexpr double kFall = 1.1;
constexpr double kCountUp = 1.1;     // the score reaches its total
constexpr float kBurstRadius = 300;  // table units
constexpr float kFallDepth = 1600;   // well past the bottom of any screen

// The clamp lets Frame pass times before the start or past the end. Halfway, x = 0.5 gives 1 -
// 0.125 = 0.875, so most of the change comes early.
double EaseOut(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return 1 - (1 - x) * (1 - x) * (1 - x);
}

}  // namespace

void WinCelebrationScript::Play() {
  skipped_ = false;
  GetNode().SetActive(true);
  // Two runs at once would both write the light, the cards and the score.
  StopAllSequences();
  StartSequence(Run(), "WinCelebration");
}

void WinCelebrationScript::Skip() {
  // Once the node is hidden a late tap leaves skipped_ as it was, so a celebration that ran to its
  // end doesn't count as skipped.
  if (!GetNode().ActiveSelf()) return;
  skipped_ = true;
  GetNode().SetActive(false);
}

void WinCelebrationScript::Launch() {
  const Vec3 from = apex ? apex->LocalPosition() : Vec3{};
  const int faceSet = Prefs(GetEngine().Prefs()).Get(Key::CardFace);
  Tweens& tweens = GetEngine().Tween();
  const int n = int(cards.size());
  for (int i = 0; i < n; ++i) {
    Image* card = cards[size_t(i)];
    if (!card) continue;
    if (_cardImageManager) card->picture = _cardImageManager->GetCardWithIndex(faceSet, kBurstFaces[i % 8]);
    Node& node = card->GetNode();
    // A tween left from an earlier run would pull the card away from the start point set next.
    tweens.Kill(node);
    node.SetLocalPosition(from);
    node.rotation = 0;
    // A fan over the top half, alternate cards a little nearer.
    const double a = std::numbers::pi * (0.08 + 0.84 * (i + 0.5) / n);
    const float r = kBurstRadius * (i % 2 == 0 ? 1.0f : 0.72f);
    // With eight cards, card 0 has an angle of 0.1325 pi, about 24 degrees, and lands some 274
    // units left of the start and 6 above it.
    tweens.MoveLocal(node, {from.x - r * float(std::cos(a)), from.y + r * 0.3f * float(std::sin(a)) - 30, from.z},
                     kBurst, Ease::OutCubic);
    // The turn spans burst and fall, 1.55 s together, so the cards still spin while they drop.
    tweens.RotateTo(node, (i % 2 == 0 ? 1.0f : -1.0f) * float(200 + 37 * i), kBurst + kFall, Ease::Linear);
  }
}

void WinCelebrationScript::Drop() {
  Tweens& tweens = GetEngine().Tween();
  for (size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i]) continue;
    Node& node = cards[i]->GetNode();
    // The drop begins at 0.4 s, before the burst's 0.45 s are over, so the fall is measured from
    // where the card is now.
    const Vec3 at = node.LocalPosition();
    const float drift = (at.x >= (apex ? apex->LocalPosition().x : 0) ? 1.0f : -1.0f) * 60;
    tweens.MoveLocal(node, {at.x + drift, at.y - kFallDepth, at.z}, kFall, Ease::InQuad);
  }
}

void WinCelebrationScript::Frame(double t) {
  if (light) {
    // The light rises over 0.25 s, holds until 0.35 s and is gone at 1.45 s; the smaller of the
    // two curves wins. At 0.9 s it is down to 0.125.
    const double in = std::min(1.0, t / 0.25), out = 1 - EaseOut((t - 0.35) / 1.1);
    light->SetAlpha(float(std::clamp(std::min(in, out), 0.0, 1.0)));
    const float s = float(0.35 + 1.3 * EaseOut(t / 1.2));
    light->GetNode().scale = {s, s, 1};
  }
  if (scoreText && _game)
    scoreText->text = std::to_string(int(std::lround(_game->score * EaseOut(t / kCountUp))));
}

Sequence WinCelebrationScript::Run() {
  if (light && apex) light->GetNode().SetLocalPosition(apex->LocalPosition());
  Launch();
  if (_sound) _sound->PlayWin();
  const double start = GetEngine().Time();
  bool dropped = false;
  for (;;) {
    const double t = GetEngine().Time() - start;
    // A late frame still triggers the drop, and the flag keeps it to one.
    if (!dropped && t >= kFallAfter) {
      Drop();
      dropped = true;
    }
    Frame(t);
    // Shown a moment past the win's wait, until the panel's backdrop comes up.
    if (t >= timings::kWinDelay + timings::kPopupDelay) break;
    co_await Wait(0);
  }
  GetNode().SetActive(false);
}

}  // namespace velmora
