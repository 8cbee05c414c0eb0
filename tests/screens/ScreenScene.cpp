#include "tests/screens/ScreenScene.h"

#include <algorithm>

namespace velmora::testing {

namespace {

PictureRef MakePic(std::string name, float w, float h) {
  auto p = std::make_shared<velmora::Picture>();
  p->name = std::move(name);
  p->width = w;
  p->height = h;
  return p;
}

Node* Marker(Node& parent, const std::string& name) { return &parent.AddChild(name); }

Text* ValueText(Node& parent, const std::string& name) { return &parent.AddChild(name).AddComponent<Text>(); }

void AddHowTo(HowToScript& h, Node& panel) {
  h.graphImg = &panel.AddChild("Graph").AddComponent<Image>();
  h.txtImg = &panel.AddChild("Caption").AddComponent<Image>();
  for (int i = 0; i < HowToScript::kPageCount; ++i) {
    h.graphImages.push_back(MakePic("howto/graph" + std::to_string(i), 300.0f + float(i), 400));
    h.txtImages.push_back(MakePic("howto/text" + std::to_string(i), 500, 80.0f + float(i)));
  }
  h.prevBtn = Marker(panel, "PrevBtn");
  h.nextBtn = Marker(panel, "NextBtn");
  h.doneBtn = Marker(panel, "DoneBtn");
}

void AddSettings(SettingScript& s, Node& panel) {
  s.toggleOnImages = {Marker(panel, "AutoMoveOn"), Marker(panel, "ReminderOn"), Marker(panel, "LeftHandOn"),
                      Marker(panel, "WinnableOn")};
  s.cardOnImages = {Marker(panel, "Face0On"), Marker(panel, "Face1On")};
  s.backgroundOnImages = {Marker(panel, "Bg0On"), Marker(panel, "Bg1On"), Marker(panel, "Bg2On")};
}

void AddRating(RateScript& r, Node& panel) {
  Node& ratingPage = panel.AddChild("RatingPage");
  Node& feedbackPage = panel.AddChild("FeedbackPage");
  r.panels = {&ratingPage, &feedbackPage};
  for (int i = 0; i < 5; ++i) {
    Node* star = Marker(ratingPage, "Star" + std::to_string(i));
    star->SetActive(false);
    r.stars.push_back(star);
  }
  r.rateBtn = &ratingPage.AddChild("RateBtn");
  r.rateBtn->AddComponent<Image>().color.a = 0.5f;
  r.rateBtn->AddComponent<Button>().interactable = false;
}

}  // namespace

ScreenScene::ScreenScene() {
  SceneScript& s = *t.scene;
  Node& root = t.engine->Root();

  buttons = &t.gamePanel->AddComponent<GameButtonsScript>();
  Node& soundBtn = t.gamePanel->AddChild("SoundBtn");
  soundMarker = Marker(soundBtn, "On");
  Node& notifBtn = t.gamePanel->AddChild("NotifBtn");
  notifMarker = Marker(notifBtn, "On");
  t.game->soundOffBtn = &soundBtn;
  t.game->NotifOffBtn = &notifBtn;

  Node& bg = t.gamePanel->AddChild("Background");
  bg.AddComponent<Image>();
  background = &bg.AddComponent<BackgroundScript>();
  background->themes = {MakePic("bg0", 720, 1280), MakePic("bg1", 720, 1280), MakePic("bg2", 720, 1280)};
  t.master->_backgroundScript = background;

  howTo = &s.HowToPanel->AddComponent<HowToScript>();
  AddHowTo(*howTo, *s.HowToPanel);
  confirm = &s.ConfirmPanel->AddComponent<ConfirmScript>();
  settings = &s.SettingsPanel->AddComponent<SettingScript>();
  AddSettings(*settings, *s.SettingsPanel);
  stats = &s.StatPanel->AddComponent<StatPanel>();
  for (int i = 0; i < 6; ++i) stats->txtVals.push_back(ValueText(*s.StatPanel, "Val" + std::to_string(i)));
  help = &s.HelpPanel->AddComponent<HelpScript>();
  rate = &s.RatePanel->AddComponent<RateScript>();
  AddRating(*rate, *s.RatePanel);
  win = &s.WinPanel->AddComponent<WinScript>();
  win->scoreText = ValueText(*s.WinPanel, "Score");
  win->movesText = ValueText(*s.WinPanel, "Moves");
  win->timeText = ValueText(*s.WinPanel, "Time");

  home = &t.homePanel->AddComponent<HomeScript>();
  backHome = &t.homePanel->AddComponent<AndroidBackHome>();
  s.ExitPanel = &root.AddChild("ExitPanel");
  backExit = &s.ExitPanel->AddComponent<AndroidBackExit>();
  s.ExitPanel->SetActive(false);

  splashTarget = &root.AddChild("SplashTarget");
  splashTarget->SetActive(false);
  splashNode = &root.AddChild("Splash");
  splash = &splashNode->AddComponent<SplashScript>();
  splash->GamePanel = splashTarget;
}

void ScreenScene::GoHome() {
  t.game->MenuListener(1);
  t.Frames(1);
  Clicks();
}

void ScreenScene::HoldBack(int frames) {
  t.device.SetBackHeld(true);
  t.Frames(frames);
  t.device.SetBackHeld(false);
}

int ScreenScene::Clicks() {
  const std::vector<std::string> started = t.Sounds();
  return int(std::count(started.begin(), started.end(), std::string("click")));
}

}  // namespace velmora::testing
