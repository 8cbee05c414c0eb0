/*
 * Responds to the home screen's buttons by starting a run, showing help or opening links. The
 * links come from the current AppSettings, and the terms and privacy ones are copied into url.
 */
#include "screens/HomeScript.h"

#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "screens/AppSettings.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"

namespace velmora {

namespace {
enum HomeButton { kPlay = 0, kHelp = 2, kStore = 3 };
}  // namespace

// Starting from the default settings keeps the pointer valid before UseSettings is called.
HomeScript::HomeScript() : settings(&DefaultAppSettings()) { FillLinks(); }

void HomeScript::UseSettings(const AppSettings& s) {
  settings = &s;
  // url holds copies, so it has to be refilled when the settings change.
  FillLinks();
}

void HomeScript::FillLinks() { url = {settings->termsLink, settings->privacyLink}; }

void HomeScript::BtnListsner(int i) {
  access.PlayClick();
  SceneScript* scenes = access.scenes;
  switch (i) {
    case kPlay: {
      // The run is reset before the game panel shows, so code that runs on showing it finds the
      // new run.
      Prefs(GetEngine().Prefs()).StartRun();
      if (scenes) {
        scenes->HomeVisibility(false);
        scenes->GameVisibility(true);
      }
      break;
    }
    case kHelp:
      if (scenes) scenes->HelpVisibility(true);
      break;
    case kStore:
      OpenLink(settings->storeLink);
      break;
    default:
      break;
  }
}

void HomeScript::TermBtn() {
  // url is public and may be shorter than expected; a missing link does nothing.
  if (url.size() > 0) OpenLink(url[0]);
}

void HomeScript::PPBtn() {
  if (url.size() > 1) OpenLink(url[1]);
}

void HomeScript::OpenLink(const std::string& link) { GetEngine().GetDevice().OpenLink(link); }

}  // namespace velmora
