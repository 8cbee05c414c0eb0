#include "layout/BackgroundScript.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"

namespace velmora {

void BackgroundScript::Start() { SetTheme(); }

void BackgroundScript::SetTheme() {
  const int i = Prefs(GetEngine().Prefs()).Get(Key::BackgroundInFocus);
  // The settings store only indexes the scene has pictures for.
  if (i < 0 || i >= int(themes.size())) return;
  const PictureRef& picture = themes[size_t(i)];
  if (Image* own = GetNode().GetComponent<Image>()) own->picture = picture;
  // The hider covers the screen while it turns; it shows the same table.
  if (HiderImg) {
    if (Image* hider = HiderImg->GetComponent<Image>()) hider->picture = picture;
  }
}

}  // namespace velmora
