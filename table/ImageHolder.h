#pragma once
// The image layers of one card (shadow, base, face-or-back, glow) and the
// effects on them: glow, hide, fade-in, lift.

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

namespace velmora {

class Image;

class ImageHolder : public Component {
 public:
  Image* shadow = nullptr;
  Image* baseImage = nullptr;
  Image* overrideImage = nullptr;
  Image* glowImage = nullptr;
  // Over the face while the card is covered: only its corner shows.
  Image* coverImage = nullptr;
  float _transformScale = 1.3f;
  bool _isEnlarged = false;
  Vec2 _shadowOffset{10, -30};
  Color opaque{1, 1, 1, 1};
  Color transparent{1, 1, 1, 0};
  Color dark = Rgb(85, 85, 85);
  Color fade = Rgb(200, 200, 200);
  SequenceId shakeSequence = 0;

  void Start() override;
  void ShowGlow();
  void HideGlow();
  // The green glow of a card a dragged card hovering over it would pair with.
  void ShowPairHint(bool on);
  bool PairHintShown() const { return pairHint_; }
  void HideCard();
  void SetAlphaOne();
  Sequence AlphaOne();
  void Effects_LiftCard(bool increaseScale);
  // A short, soft sideways shake about `home` (the card's place, in its
  // parent): the answer to a tap the rules refuse. It stops any move of the
  // card and ends exactly at home.
  void Shake(Vec3 home);
  void StopShake();
  Sequence ShakeSteps(Vec3 home);
  // Shows `cover` over the face, or nothing when it is null. Changes nothing
  // when that is already so.
  void SetCover(const PictureRef& cover);

 private:
  bool pairHint_ = false;
  Color glowBeforeHint_;
};

}  // namespace velmora
