#include "table/ImageHolder.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"

namespace velmora {

namespace {

constexpr double kFadeStepSeconds = 0.05;
constexpr float kFadeStepAlpha = 0.08f;
// The selection's gold glow tinted green: "these two would pair".
constexpr Color kPairHintTint{0.45f, 1.0f, 0.55f, 1.0f};
constexpr double kShakeStepSeconds = 0.03;  // two frames at 60 Hz

void SetAlphaOf(Image* image, float alpha) {
  if (image) image->SetAlpha(alpha);
}

}  // namespace

void ImageHolder::Start() { HideGlow(); }

void ImageHolder::ShowGlow() { SetAlphaOf(glowImage, 1); }

void ImageHolder::HideGlow() { SetAlphaOf(glowImage, 0); }

void ImageHolder::ShowPairHint(bool on) {
  if (on == pairHint_ || !glowImage) return;
  pairHint_ = on;
  if (on) {
    glowBeforeHint_ = glowImage->color;
    glowImage->color = kPairHintTint;
  } else {
    glowImage->color = glowBeforeHint_;
  }
}

void ImageHolder::HideCard() { SetAlphaOf(overrideImage, 0); }

void ImageHolder::SetAlphaOne() {
  SetAlphaOf(overrideImage, 0);
  StartSequence(AlphaOne(), "AlphaOne");
}

Sequence ImageHolder::AlphaOne() {
  if (!overrideImage) co_return;
  // The colour is read once; each step writes the running copy back, so the
  // last step overshoots to 1.04 and is left there.
  Color c = overrideImage->color;
  while (c.a < 1) {
    co_await Wait(kFadeStepSeconds);
    c.a += kFadeStepAlpha;
    overrideImage->color = c;
  }
}

void ImageHolder::Shake(Vec3 home) {
  StopShake();
  GetEngine().Tween().Kill(GetNode());
  GetNode().SetLocalPosition(home);
  shakeSequence = StartSequence(ShakeSteps(home), "Shake");
}

void ImageHolder::StopShake() {
  if (shakeSequence) StopSequence(shakeSequence);
  shakeSequence = 0;
}

Sequence ImageHolder::ShakeSteps(Vec3 home) {
  // Dying swings either side, two frames each at 60 Hz: about 0.17 s.
  static constexpr float kSwings[] = {7, -5.5f, 3.5f, -1.5f, 0};
  for (float dx : kSwings) {
    co_await Wait(kShakeStepSeconds);
    GetNode().SetLocalPosition({home.x + dx, home.y, home.z});
  }
  shakeSequence = 0;
}

void ImageHolder::SetCover(const PictureRef& cover) {
  if (!coverImage) return;
  const float alpha = cover ? 1.0f : 0.0f;
  if (coverImage->picture == cover && coverImage->color.a == alpha) return;
  if (cover) coverImage->picture = cover;
  coverImage->SetAlpha(alpha);
}

void ImageHolder::Effects_LiftCard(bool increaseScale) {
  Node& node = GetNode();
  if (increaseScale && !_isEnlarged) {
    node.scale = node.scale * _transformScale;
    if (shadow) {
      shadow->GetNode().SetLocalPosition({_shadowOffset.x, _shadowOffset.y, 0});
      shadow->SetAlpha(1);
    }
    _isEnlarged = true;
  } else if (!increaseScale && _isEnlarged) {
    node.scale = {node.scale.x / _transformScale, node.scale.y / _transformScale, node.scale.z / _transformScale};
    if (shadow) {
      shadow->GetNode().SetLocalPosition({0, 0, 0});
      // At rest the shadow is hidden: a pile's shadows would add up to a dark block.
      shadow->SetAlpha(0);
    }
    _isEnlarged = false;
  }
}

}  // namespace velmora
