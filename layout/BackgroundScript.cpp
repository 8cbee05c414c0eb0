#include "layout/BackgroundScript.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"

namespace velmora {

void BackgroundScript::OnEnable() { SetTheme(); }

void BackgroundScript::SetTheme() {
  const int i = Prefs(GetEngine().Prefs()).Get(Key::BackgroundInFocus);
  // The settings store only indexes the scene has pictures for.
  const PictureRef picture = themes ? themes(i) : nullptr;
  if (!picture) return;
  if (Image* own = GetNode().GetComponent<Image>()) own->picture = picture;
  // The hider covers the screen while it turns, the splash while the game
  // starts: both show the same table.
  for (Node* cover : {HiderImg, SplashImg})
    if (Image* image = cover ? cover->GetComponent<Image>() : nullptr) image->picture = picture;
}

}  // namespace velmora
