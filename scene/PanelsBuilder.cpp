// The screens around the table: home, the overlay panels, the exit question,
// the splash and the hider.

#include "game/GameScript.h"
#include "layout/HelpOrientationHandle.h"
#include "layout/HomeOrientationHandle.h"
#include "platform/Engine.h"
#include "scene/BuilderParts.h"
#include "scene/Widgets.h"
#include "screens/AndroidBackExit.h"
#include "screens/AndroidBackGame.h"
#include "screens/AndroidBackHome.h"
#include "screens/ConfirmScript.h"
#include "screens/HelpScript.h"
#include "screens/HomeScript.h"
#include "screens/HowToScript.h"
#include "screens/RateScript.h"
#include "screens/SettingScript.h"
#include "screens/SplashScript.h"
#include "screens/StatPanel.h"
#include "screens/WinScript.h"

namespace velmora {

using namespace widgets;

namespace {

constexpr Vec2 kPill{300, 88};
constexpr float kPillFont = 32;

// The close dispatcher of the game panel, reached when the button is pressed.
std::function<void()> CloseCode(int code) {
  return [code] {
    if (GameScript::Instance)
      if (auto* back = GameScript::Instance->GetNode().GetComponent<AndroidBackGame>())
        back->AllPageDarkBackListener(code);
  };
}

// An overlay: a dark backdrop that closes it with its close code, and a
// content card that shrinks on tall screens.
Node& Overlay(BuildContext& c, Node& root, const char* name, Vec2 size, int closeCode) {
  Node& panel = Stretch(root, name);
  Node& dim = Stretch(panel, std::string(name) + "Backdrop");
  AddImage(dim, c.assets.art.Get("ui/dim"));
  dim.AddComponent<Button>().onClick = CloseCode(closeCode);
  Node& content = Place(panel, std::string(name) + "Content", {0, 0}, size);
  AddImage(content, c.assets.art.Panel(size.x, size.y));
  panel.AddComponent<HelpOrientationHandle>().scalable = &content;
  panel.SetActive(false);
  return content;
}

Text& Title(Node& content, const std::string& text) {
  const Vec2 size = content.Size();
  return Label(content, content.Name() + "Title", {0, size.y / 2 - 62}, {size.x - 80, 64}, text, 44, kGold, true);
}

Node& Pill(BuildContext& c, Node& parent, const char* name, Vec2 pos, const std::string& caption,
           std::function<void()> fn, bool primary = true) {
  const char* pic = primary ? "ui/button_pill" : "ui/button_pill_secondary";
  return TextButton(parent, name, pos, kPill, c.assets.art.Get(pic), caption, kPillFont, primary ? kInk : kCream,
                    std::move(fn));
}

Node& CloseX(BuildContext& c, Node& content, const char* name, std::function<void()> fn) {
  const Vec2 s = content.sizeDelta;
  return MakeButton(content, name, {s.x / 2 - 46, s.y / 2 - 46}, {64, 64}, c.assets.art.Get("ui/button_round"),
                    c.assets.art.Get("icon/close"), std::move(fn));
}

void Settings(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "SettingsPanel", {620, 980}, 2);
  c.settingsPanel = content.Parent();
  SettingScript& s = c.settingsPanel->AddComponent<SettingScript>();
  c.scene.settings = &s;
  const ArtCatalog& art = c.assets.art;
  Title(content, "Settings");
  CloseX(c, content, "SettingsCloseBtn", [&s] { s.CloseListener(); });

  auto toggle = [&](const char* label, const char* name, float y, int code) {
    Label(content, std::string(name) + "Label", {-90, y}, {360, 56}, label, 30, kCream, false, TextAlign::Left);
    Node& t = MakeButton(content, name, {190, y}, {112, 60}, art.Get("ui/toggle_off"), nullptr,
                         [&s, code] { s.ToggleListener(code); });
    Node& on = Stretch(t, std::string(name) + "On");
    AddImage(on, art.Get("ui/toggle_on"), false);
    s.toggleOnImages.push_back(&on);
  };
  toggle("Automatic moves", "AutoMoveToggle", 330, 0);
  toggle("Daily reminder", "NotifToggle", 250, 1);

  Label(content, "FacesLabel", {0, 170}, {540, 44}, "Card faces", 28, kMuted);
  const CardArt& cards = art.Cards();
  for (int i = 0; i < 2; ++i) {
    const std::string name = "FaceBtn" + std::to_string(i);
    Node& b = MakeButton(content, name, {i == 0 ? -80.0f : 80.0f, 60}, {100, 140}, cards.faceSets[size_t(i)][51],
                         nullptr, [&s, i] { s.CardFaceBtnListener(i); });
    Node& marker = Place(b, name + "Marker", {0, 0}, {128, 168});
    AddImage(marker, art.Get("ui/marker"), false);
    s.cardOnImages.push_back(&marker);
  }

  Label(content, "BackgroundsLabel", {0, -50}, {540, 44}, "Table", 28, kMuted);
  const int nb = int(art.backgroundSwatches.size());
  for (int i = 0; i < nb; ++i) {
    const float x = (i - (nb - 1) / 2.0f) * 124;
    Node& b = MakeButton(content, "BackgroundBtn" + std::to_string(i), {x, -135}, {100, 100},
                         art.backgroundSwatches[size_t(i)], nullptr, [&s, i] { s.BackgroundListener(i); });
    s.backgroundOnImages.push_back(&b);
  }
  Pill(c, content, "SettingsStatsBtn", {0, -280}, "Statistics", [&s] { s.StatBtnFn(); }, false);
  Pill(c, content, "SettingsHowToBtn", {0, -385}, "How to play", [&s] { s.HowToBtnFn(); }, false);
}

void Stats(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "StatPanel", {600, 860}, 7);
  c.statPanel = content.Parent();
  StatPanel& s = c.statPanel->AddComponent<StatPanel>();
  c.scene.stats = &s;
  Title(content, "Statistics");
  CloseX(c, content, "StatsCloseBtn", [&s] { s.CloseBtnListener(); });
  const char* labels[] = {"Games won", "Games played", "Best score", "Moves record", "Best time", "Total play time"};
  for (int i = 0; i < 6; ++i) {
    const float y = 270 - i * 78.0f;
    Label(content, "StatLabel" + std::to_string(i), {-90, y}, {320, 50}, labels[i], 30, kCream, false,
          TextAlign::Left);
    s.txtVals.push_back(&Label(content, "StatValue" + std::to_string(i), {170, y}, {200, 50}, "0", 32, kGold, true,
                               TextAlign::Right));
  }
  Pill(c, content, "StatsScoreBtn", {0, -250}, "Scoring", [&s] { s.ScoreFn(); }, false);
  Pill(c, content, "StatsResetBtn", {0, -350}, "Reset", [&s] { s.ResetStat(); }, false);
}

constexpr const char* kRulesText =
    "Clear the pyramid. Remove a king on its own, or two cards whose values add up to 13: "
    "A+Q, 2+J, 3+10, 4+9, 5+8 and 6+7.\n"
    "A card is free when no card of the row below covers it. Only the top card of the waste is free.\n"
    "Tap the stock to turn its top card onto the waste. When the stock is empty, the draw button "
    "gathers the waste back.\n"
    "Tap two free cards to pair them, or drag one onto the other. With automatic moves on, one tap "
    "finds the partner.\n"
    "Scoring: every removal +100. An emptied row adds its bonus, from 500 for the bottom row to 10000 "
    "for the apex. Every 10 seconds cost 50, gathering the waste back 100, an undo 200. The score "
    "never falls below zero.";

void Help(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "HelpPanel", {620, 1000}, 0);
  c.helpPanel = content.Parent();
  HelpScript& h = c.helpPanel->AddComponent<HelpScript>();
  Title(content, "Rules");
  CloseX(c, content, "HelpCloseBtn", [&h] { h.BtnFn(); });
  Text& t = Label(content, "RulesText", {0, -20}, {540, 820}, kRulesText, 26, kCream, false, TextAlign::Left);
  t.wrap = true;
  t.valign = VAlign::Top;
  t.lineSpacing = 1.25f;
}

void Confirm(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "ConfirmPanel", {600, 440}, 1);
  c.confirmPanel = content.Parent();
  ConfirmScript& s = c.confirmPanel->AddComponent<ConfirmScript>();
  Title(content, "New game?");
  Label(content, "ConfirmText", {0, 50}, {520, 60}, "This game will be given up.", 28, kCream);
  Pill(c, content, "ConfirmBtn", {-150, -110}, "Deal", [&s] { s.BtnFn(); });
  Pill(c, content, "CancelBtn", {150, -110}, "Cancel", [&s] { s.CloseBtn(); }, false);
  content.Find("ConfirmBtn")->sizeDelta = {260, 88};
  content.Find("CancelBtn")->sizeDelta = {260, 88};
}

void HowTo(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "HowToPanel", {620, 900}, 4);
  c.howToPanel = content.Parent();
  HowToScript& h = c.howToPanel->AddComponent<HowToScript>();
  c.scene.howTo = &h;
  const ArtCatalog& art = c.assets.art;
  Title(content, "How to play");
  Node& g = Place(content, "HowToImage", {0, 110}, {560, 420});
  h.graphImg = &AddImage(g, art.howToImages.at(0), false);
  Node& t = Place(content, "HowToCaption", {0, -200}, {560, 180});
  h.txtImg = &AddImage(t, art.howToCaptions.at(0), false);
  h.graphImages = art.howToImages;
  h.txtImages = art.howToCaptions;
  h.prevBtn = &MakeButton(content, "PrevBtn", {-220, -360}, {88, 88}, art.Get("ui/button_round"),
                          art.Get("icon/prev"), [&h] { h.BtnFn(-1); });
  h.nextBtn = &MakeButton(content, "NextBtn", {220, -360}, {88, 88}, art.Get("ui/button_round"),
                          art.Get("icon/next"), [&h] { h.BtnFn(1); });
  h.doneBtn = &Pill(c, content, "DoneBtn", {0, -360}, "Play", [&h] { h.DoneFn(); });
}

void Win(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "WinPanel", {600, 640}, 5);
  c.winPanel = content.Parent();
  WinScript& w = c.winPanel->AddComponent<WinScript>();
  c.scene.win = &w;
  Title(content, "You won!");
  w.scoreText = &Label(content, "WinScore", {0, 120}, {520, 56}, "", 34, kCream, true);
  w.movesText = &Label(content, "WinMoves", {0, 50}, {520, 50}, "", 30, kCream);
  w.timeText = &Label(content, "WinTime", {0, -15}, {520, 50}, "", 30, kCream);
  Pill(c, content, "WinBtn", {0, -200}, "Next game", [&w] { w.BtnListener(); });
}

void Rate(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "RatePanel", {620, 620}, 6);
  c.ratePanel = content.Parent();
  RateScript& r = c.ratePanel->AddComponent<RateScript>();
  r.settings = &c.assets.settings;
  c.scene.rate = &r;
  const ArtCatalog& art = c.assets.art;

  Node& ratePage = Stretch(content, "RatePage");
  Title(ratePage, "Enjoying Velmora?");
  Label(ratePage, "RateText", {0, 150}, {540, 50}, "Tap the stars to rate the game.", 28, kCream);
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "Star" + std::to_string(i);
    Node& star = MakeButton(ratePage, name, {(i - 3) * 104.0f, 40}, {92, 92}, art.Get("ui/star_off"), nullptr,
                            [&r, i] { r.StarListener(i); });
    Node& lit = Stretch(star, name + "Lit");
    AddImage(lit, art.Get("ui/star_on"), false);
    lit.SetActive(false);
    r.stars.push_back(&lit);
  }
  Node& rateBtn = Pill(c, ratePage, "RateBtn", {0, -110}, "Rate", [&r] { r.rateBtnFn(); });
  rateBtn.GetComponent<Image>()->color.a = 0.45f;
  rateBtn.GetComponent<Button>()->interactable = false;
  r.rateBtn = &rateBtn;
  Pill(c, ratePage, "NotNowBtn", {0, -220}, "Not now", [&r] { r.NotNowBtn(); }, false);

  Node& feedback = Stretch(content, "FeedbackPage");
  Title(feedback, "Help us improve");
  Text& t = Label(feedback, "FeedbackText", {0, 60}, {520, 200},
                  "Thank you! Tell us what would make Velmora better for you.", 30, kCream);
  t.wrap = true;
  Pill(c, feedback, "ContactBtn", {0, -170}, "Write to us", [&r] { r.ContactListener(); });
  feedback.SetActive(false);
  r.panels = {&ratePage, &feedback};
}

}  // namespace

void BuildHomePanel(BuildContext& c, Node& root) {
  const ArtCatalog& art = c.assets.art;
  Node& home = Stretch(root, "HomePanel");
  c.homePanel = &home;
  HomeScript& h = home.AddComponent<HomeScript>();
  h.UseSettings(c.assets.settings);
  c.scene.backHome = &home.AddComponent<AndroidBackHome>();
  Node& logo = Place(home, "Logo", {0, -270}, {560, 260}, {0.5f, 1});
  AddImage(logo, art.Get("ui/logo"), false);
  Node& group = Place(home, "BtnGrp", {0, -165}, {400, 340});
  TextButton(group, "PlayBtn", {0, 120}, {340, 100}, art.Get("ui/button_pill"), "Play", 40, kInk,
             [&h] { h.BtnListsner(0); });
  TextButton(group, "HomeHelpBtn", {0, 0}, {340, 90}, art.Get("ui/button_pill_secondary"), "Rules", 32, kCream,
             [&h] { h.BtnListsner(2); });
  TextButton(group, "StoreBtn", {0, -115}, {340, 90}, art.Get("ui/button_pill_secondary"), "Rate Velmora", 32,
             kCream, [&h] { h.BtnListsner(3); });
  Node& links = Place(home, "Links", {0, 40}, {520, 50}, {0.5f, 0});
  Node& terms = Place(links, "TermsBtn", {-130, 0}, {220, 50});
  AddImage(terms, art.Get("ui/clear"));
  AddText(terms, "Terms of service", 22, kMuted);
  terms.AddComponent<Button>().onClick = [&h] { h.TermBtn(); };
  Node& privacy = Place(links, "PrivacyBtn", {130, 0}, {220, 50});
  AddImage(privacy, art.Get("ui/clear"));
  AddText(privacy, "Privacy policy", 22, kMuted);
  privacy.AddComponent<Button>().onClick = [&h] { h.PPBtn(); };
  HomeOrientationHandle& o = home.AddComponent<HomeOrientationHandle>();
  o.Logo = &logo;
  o.BtnGrp = &group;
}

void BuildOverlayPanels(BuildContext& c, Node& root) {
  // Drawing order: statistics over settings, help over statistics.
  Settings(c, root);
  Stats(c, root);
  Help(c, root);
  Confirm(c, root);
  HowTo(c, root);
  Win(c, root);
  Rate(c, root);
}

void BuildExitPanel(BuildContext& c, Node& root) {
  Node& panel = Stretch(root, "ExitPanel");
  c.exitPanel = &panel;
  Node& dim = Stretch(panel, "ExitBackdrop");
  AddImage(dim, c.assets.art.Get("ui/dim"));
  Node& content = Place(panel, "ExitContent", {0, 0}, {580, 400});
  AddImage(content, c.assets.art.Panel(580, 400));
  Title(content, "Leave Velmora?");
  AndroidBackHome* home = c.scene.backHome;
  Pill(c, content, "ExitStayBtn", {-140, -90}, "Stay", [home] { home->BtnListener(0); });
  Pill(c, content, "ExitQuitBtn", {140, -90}, "Quit", [home] { home->BtnListener(1); }, false);
  content.Find("ExitStayBtn")->sizeDelta = {250, 88};
  content.Find("ExitQuitBtn")->sizeDelta = {250, 88};
  panel.AddComponent<AndroidBackExit>();
  panel.SetActive(false);
}

void BuildSplashPanel(BuildContext& c, Node& root) {
  Node& splash = Stretch(root, "SplashPanel");
  AddImage(splash, c.assets.art.backgrounds.at(0));
  Node& logo = Place(splash, "SplashLogo", {0, 60}, {560, 260});
  AddImage(logo, c.assets.art.Get("ui/logo"), false);
  Label(splash, "SplashSubtitle", {0, -120}, {600, 60}, "Pyramid Solitaire", 36, kCream);
  SplashScript& s = splash.AddComponent<SplashScript>();
  s.GamePanel = c.homePanel;
  c.scene.splash = &splash;
}

void BuildHiderPanel(BuildContext& c, Node& root) {
  Node& hider = Stretch(root, "HiderPanel");
  AddImage(hider, c.assets.art.backgrounds.at(0));
  c.hiderImage = &hider;
  hider.SetActive(false);
}

}  // namespace velmora
