// The screens around the table: home, the overlay panels, the exit question,
// the splash and the hider.

#include "game/GameScript.h"
#include "layout/HelpOrientationHandle.h"
#include "layout/HomeOrientationHandle.h"
#include "platform/Engine.h"
#include "save/GameSaveScript.h"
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

// The size each pill button starts with; callers that need another overwrite sizeDelta on the node
// they get back.
constexpr Vec2 kPill{300, 88};
constexpr float kPillFont = 32;

// The close dispatcher of the game panel. It is there before the game panel
// is first shown (the help panel opens over the home screen before any game).
std::function<void()> CloseCode(const BuildContext& c, int code) {
  // Copies the pointer out of the context, so the closure does not depend on c after building. The
  // pointer is read now, so scene.backGame must be set before the first overlay is built.
  AndroidBackGame* back = c.scene.backGame;
  return [back, code] { back->AllPageDarkBackListener(code); };
}

// An overlay: a dark backdrop that closes it with its close code, and a
// content card that shrinks on tall screens.
Node& Overlay(BuildContext& c, Node& root, const char* name, Vec2 size, int closeCode) {
  // Returns the content card, not the panel. Callers fill the card and reach the panel through
  // content.Parent(), which is where they add the panel's script.
  Node& panel = Stretch(root, name);
  Node& dim = Stretch(panel, std::string(name) + "Backdrop");
  AddImage(dim, c.assets.art.Get("ui/dim"));
  Button& closer = dim.AddComponent<Button>();
  // The callers' codes are 0 for the rules, 1 for the new-game question, 2 for the settings, 4 for
  // how to play, 5 for the win, 6 for the rating and 7 for the statistics. They have to agree with
  // what AllPageDarkBackListener expects.
  closer.onClick = CloseCode(c, closeCode);
  // The backdrop closes the panel, but it is the space around it, not a control.
  closer.showsHand = false;
  Node& content = Place(panel, std::string(name) + "Content", {0, 0}, size);
  AddImage(content, c.assets.art.Panel(size.x, size.y));
  panel.AddComponent<HelpOrientationHandle>().scalable = &content;
  // Hidden from the start; the callers go on filling the card while the panel is inactive.
  panel.SetActive(false);
  return content;
}

}  // namespace

// Places the title 62 units below the card's top edge with 40 units free on each side: on a 620 x
// 900 card that is y 388 and width 540. The position is worked out once, from the size the card
// has now.
Text& Title(Node& content, const std::string& text) {
  const Vec2 size = content.Size();
  return Label(content, content.Name() + "Title", {0, size.y / 2 - 62}, {size.x - 80, 64}, text, 44, kGold, true);
}

// The primary look pairs the main pill picture with dark text, the secondary one its own picture
// with cream text. The node is returned so that callers can resize it or keep a pointer to it.
Node& Pill(BuildContext& c, Node& parent, const char* name, Vec2 pos, const std::string& caption,
           std::function<void()> fn, bool primary) {
  const char* pic = primary ? "ui/button_pill" : "ui/button_pill_secondary";
  return TextButton(parent, name, pos, kPill, c.assets.art.Get(pic), caption, kPillFont, primary ? kInk : kCream,
                    std::move(fn));
}

// Offsets the button from the card's centre by the size at build time: (274, 315) on a 640 x 722
// card. It does not follow a card that changes shape later, which is why the rules panel anchors
// its own close button.
Node& CloseX(BuildContext& c, Node& content, const char* name, std::function<void()> fn) {
  const Vec2 s = content.Size();
  return MakeButton(content, name, {s.x / 2 - 46, s.y / 2 - 46}, {64, 64}, c.assets.art.Get("ui/button_round"),
                    c.assets.art.Get("icon/close"), std::move(fn));
}

namespace {

void Settings(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "SettingsPanel", {640, 722}, 2);
  c.settingsPanel = content.Parent();
  // The closures below capture s by reference. It names the component on the panel, not a local
  // object, so it outlives this function and has to live as long as the buttons do.
  SettingScript& s = c.settingsPanel->AddComponent<SettingScript>();
  s.access = c.Access();
  c.scene.settings = &s;
  const ArtCatalog& art = c.assets.art;
  Title(content, "Settings");
  CloseX(c, content, "SettingsCloseBtn", [&s] { s.CloseListener(); });

  // Makes one row: label, button with the off picture, and a stretched on picture over it. The
  // click closure takes only s and a copy of the code, because the other names it could use end
  // with this function.
  auto toggle = [&](const char* label, const char* name, float y, int code) {
    Label(content, std::string(name) + "Label", {-80, y}, {400, 56}, label, 30, kCream, false, TextAlign::Left);
    Node& t = MakeButton(content, name, {210, y}, {112, 60}, art.Get("ui/toggle_off"), nullptr,
                         [&s, code] { s.ToggleListener(code); });
    Node& on = Stretch(t, std::string(name) + "On");
    AddImage(on, art.Get("ui/toggle_on"), false);
    // Added in call order, so an entry's index equals the code its button sends. The calls below
    // must stay in the order 0, 1, 2, 3.
    s.toggleOnImages.push_back(&on);
  };
  toggle("Automatic moves", "AutoMoveToggle", 231, 0);
  toggle("Daily reminder", "NotifToggle", 169, 1);
  toggle("Left hand", "LeftHandToggle", 107, 2);
  toggle("Winnable deals only", "WinnableToggle", 45, 3);

  // Card faces on the left, table backgrounds on the right.
  Label(content, "FacesLabel", {-150, -11}, {280, 44}, "Card faces", 28, kMuted);
  // Each shows its set's king of hearts, made when the panel first shows.
  std::shared_ptr<const CardFaces> faces = art.Cards().faces;
  // The button starts without a picture. The closure that supplies it holds its own shared
  // pointer, which keeps the card faces alive until the panel is first shown.
  for (int i = 0; i < 2; ++i) {
    const std::string name = "FaceBtn" + std::to_string(i);
    Node& b = MakeButton(content, name, {i == 0 ? -205.0f : -95.0f, -106}, {90, 126}, nullptr, nullptr,
                         [&s, i] { s.CardFaceBtnListener(i); });
    b.AddComponent<PictureOnFirstShow>().make = [faces, i] { return faces->Face(i, 51); };
    Node& marker = Place(b, name + "Marker", {34, -52}, {44, 44});
    AddImage(marker, art.Get("ui/marker"), false);
    s.cardOnImages.push_back(&marker);
  }
  Label(content, "BackgroundsLabel", {150, -11}, {280, 44}, "Table", 28, kMuted);
  const int nb = int(art.backgroundSwatches.size());
  for (int i = 0; i < nb; ++i) {
    // Two columns at x 100 and 200, with rows 96 apart: swatch 3 lands at (200, -157). Two rows
    // fit; a third would be centred at y -253 and run into the pills at -286.
    const float x = 100 + (i % 2) * 100.0f, y = -61 - (i / 2) * 96.0f;
    Node& b = MakeButton(content, "BackgroundBtn" + std::to_string(i), {x, y}, {84, 84},
                         art.backgroundSwatches[size_t(i)], nullptr, [&s, i] { s.BackgroundListener(i); });
    // The list holds the swatch buttons themselves here, whereas cardOnImages holds separate
    // marker nodes.
    s.backgroundOnImages.push_back(&b);
  }
  Node& stats = Pill(c, content, "SettingsStatsBtn", {-145, -286}, "Statistics", [&s] { s.StatBtnFn(); }, false);
  Node& howTo = Pill(c, content, "SettingsHowToBtn", {145, -286}, "How to play", [&s] { s.HowToBtnFn(); }, false);
  // At 270 wide and 145 either side of the centre, the two pills keep a gap of 20; the default
  // width of 300 would make them overlap.
  stats.sizeDelta = howTo.sizeDelta = {270, 84};
}

// A question in the style of the new-game confirmation: a title, one line and
// two buttons, the action first.
void Question(BuildContext& c, Node& content, const std::string& title, const std::string& line,
              const char* yesName, const char* yesCaption, std::function<void()> yes, const char* noName,
              std::function<void()> no) {
  Title(content, title);
  Label(content, content.Name() + "Text", {0, 50}, {520, 60}, line, 28, kCream);
  // Both buttons are narrowed from 300 to 230, since their centres are only 256 apart.
  Pill(c, content, yesName, {-128, -110}, yesCaption, std::move(yes)).sizeDelta = {230, 84};
  Pill(c, content, noName, {128, -110}, "Cancel", std::move(no), false).sizeDelta = {230, 84};
}

// The statistics' reset asks first, on a card over the dimmed figures.
Node& ResetQuestion(BuildContext& c, Node& content, StatPanel& s) {
  // A child of the statistics card, so it covers that card alone and disappears along with it.
  Node& question = Stretch(content, "StatsResetQuestion");
  AddImage(question, c.assets.art.Get("ui/dim"));
  // A tap beside the question cancels the reset only; the statistics panel's own backdrop is a
  // different button and stays untouched.
  question.AddComponent<Button>().onClick = [&s] { s.CancelReset(); };
  Node& card = Place(question, "StatsResetCard", {0, 0}, {600, 440});
  AddImage(card, c.assets.art.Panel(600, 440));
  Question(c, card, "Reset statistics?", "Every record will be erased.", "StatsResetConfirmBtn", "Reset",
           [&s] { s.ConfirmReset(); }, "StatsResetCancelBtn", [&s] { s.CancelReset(); });
  question.SetActive(false);
  return question;
}

void Stats(BuildContext& c, Node& root) {
  // As wide and tall as the settings panel it opens over, so it covers it.
  Node& content = Overlay(c, root, "StatPanel", {640, 660}, 7);
  c.statPanel = content.Parent();
  StatPanel& s = c.statPanel->AddComponent<StatPanel>();
  s.access = c.Access();
  c.scene.stats = &s;
  Title(content, "Statistics");
  CloseX(c, content, "StatsCloseBtn", [&s] { s.CloseBtnListener(); });
  // The value texts go into txtVals in the order of these labels, so a change of order here has to
  // be matched wherever the script fills them by index.
  const char* labels[] = {"Games won", "Games played", "Best score", "Moves record", "Best time", "Total play time"};
  for (int i = 0; i < 6; ++i) {
    // Six rows, 64 apart, from y 185 down to -135, which leaves the pills at -255 clear.
    const float y = 185 - i * 64.0f;
    Label(content, "StatLabel" + std::to_string(i), {-95, y}, {300, 50}, labels[i], 30, kCream, false,
          TextAlign::Left);
    s.txtVals.push_back(&Label(content, "StatValue" + std::to_string(i), {145, y}, {200, 50}, "0", 32, kGold, true,
                               TextAlign::Right));
  }
  Node& score = Pill(c, content, "StatsScoreBtn", {-140, -255}, "Scoring", [&s] { s.ScoreFn(); }, false);
  Node& reset = Pill(c, content, "StatsResetBtn", {140, -255}, "Reset", [&s] { s.AskReset(); }, false);
  score.sizeDelta = reset.sizeDelta = {250, 84};
  // Built last, so that it is drawn over the figures and the buttons of the card.
  s.resetQuestion = &ResetQuestion(c, content, s);
}

// The card values and scores are plain text, tied to no constant, so a change to the game's rules
// needs an edit here too. Blank lines separate the paragraphs; the other line breaks come from
// wrapping.
constexpr const char* kRulesText =
    "Clear the pyramid. Remove a king on its own, or two cards whose values add up to 13: "
    "A+Q, 2+J, 3+10, 4+9, 5+8 and 6+7.\n\n"
    "A card is free when no card of the row below covers it. Only the top card of the waste is free.\n\n"
    "Tap the stock to turn its top card onto the waste. When the stock is empty, the draw button "
    "gathers the waste back.\n\n"
    "Tap two free cards to pair them, or drag one onto the other. With automatic moves on, one tap "
    "finds the partner.\n\n"
    "Scoring: every removal +100. An emptied row adds its bonus, from 500 for the bottom row to 10000 "
    "for the apex. Every 10 seconds cost 50, gathering the waste back 100, an undo 200. The score "
    "never falls below zero.";

// The card switches between 640 x 1000 and 1120 x 650, so its parts are tied to its edges by
// anchors instead of being placed by the shared title and close button helpers, which work from
// one fixed size.
void Help(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "HelpPanel", {640, 1000}, 0);
  c.helpPanel = content.Parent();
  HelpScript& h = c.helpPanel->AddComponent<HelpScript>();
  h.access = c.Access();
  Node& title = Stretch(content, "HelpTitle");
  title.SetAnchors({0, 1}, {1, 1});
  // Pinned to the top edge: 40 units in from each side and from 96 to 30 units below the top, so
  // 66 high at whatever width the card has.
  title.SetOffsets({40, -96}, {-40, -30});
  AddText(title, "Rules", 44, kGold, true);
  Node& close = MakeButton(content, "HelpCloseBtn", {-46, -46}, {64, 64}, c.assets.art.Get("ui/button_round"),
                           c.assets.art.Get("icon/close"), [&h] { h.BtnFn(); }, {1, 1});
  (void)close;
  // The text fills the panel, so it re-wraps when the panel changes shape.
  Node& body = Stretch(content, "RulesText");
  // Insets of 44 at the sides, 36 at the bottom and 110 at the top, below the title. The text gets
  // 552 x 854 in portrait and 1032 x 504 in landscape.
  body.SetOffsets({44, 36}, {-44, -110});
  Text& t = AddText(body, kRulesText, 25, kCream, false, TextAlign::Left);
  t.wrap = true;
  t.valign = VAlign::Top;
  t.lineSpacing = 1.3f;
  // Portrait position and size come first, then those for landscape, then a panel picture for each
  // shape. The portrait values repeat the size given to Overlay and must change with it.
  c.scene.layoutPlacements.push_back({&content, {0, 0}, {640, 1000}, {0, 0}, {1120, 650},
                                      c.assets.art.Panel(640, 1000), c.assets.art.Panel(1120, 650)});
}

void Confirm(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "ConfirmPanel", {600, 440}, 1);
  c.confirmPanel = content.Parent();
  ConfirmScript& s = c.confirmPanel->AddComponent<ConfirmScript>();
  s.access = c.Access();
  // Cancel calls the script directly, while a tap on the backdrop goes through close code 1, so
  // dismissing the question has two paths to keep in step.
  Question(c, content, "New game?", "This game will be given up.", "ConfirmBtn", "Deal", [&s] { s.BtnFn(); },
           "CancelBtn", [&s] { s.CloseBtn(); });
}

void HowTo(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "HowToPanel", {620, 900}, 4);
  c.howToPanel = content.Parent();
  HowToScript& h = c.howToPanel->AddComponent<HowToScript>();
  h.access = c.Access();
  c.scene.howTo = &h;
  const ArtCatalog& art = c.assets.art;
  Text& title = Title(content, "How to play");
  Node& g = Place(content, "HowToImage", {0, 110}, {560, 420});
  // Page 0 is shown from the start. at() throws on an empty list, so the catalog must hold at
  // least one illustration and one caption before this runs.
  h.graphImg = &AddImage(g, art.howToImages.at(0), false);
  Node& t = Place(content, "HowToCaption", {0, -200}, {560, 180});
  h.txtImg = &AddImage(t, art.howToCaptions.at(0), false);
  // The script gets the pictures of all the pages along with the two image components that show
  // them, so turning a page needs no new nodes.
  h.graphImages = art.howToImages;
  h.txtImages = art.howToCaptions;
  h.prevBtn = &MakeButton(content, "PrevBtn", {-220, -360}, {88, 88}, art.Get("ui/button_round"),
                          art.Get("icon/back"), [&h] { h.BtnFn(-1); });
  h.nextBtn = &MakeButton(content, "NextBtn", {220, -360}, {88, 88}, art.Get("ui/button_round"),
                          art.Get("icon/next"), [&h] { h.BtnFn(1); });
  // Sits between the arrows: it spans -150 to 150, and their inner edges are at -176 and 176.
  h.doneBtn = &Pill(c, content, "DoneBtn", {0, -360}, "Play", [&h] { h.DoneFn(); });
  // Landscape: the picture on the left, the caption and the buttons on the right.
  auto& places = c.scene.layoutPlacements;
  places.push_back({&content, {0, 0}, {620, 900}, {0, 0}, {1160, 620}, art.Panel(620, 900), art.Panel(1160, 620)});
  // The portrait values repeat what Title worked out, 900 / 2 - 62 and 620 - 80. The entries below
  // likewise repeat the positions given above, so each pair has to be edited together.
  places.push_back({&title.GetNode(), {0, 388}, {540, 64}, {290, 240}, {540, 64}});
  places.push_back({&g, {0, 110}, {560, 420}, {-270, 0}, {560, 420}});
  places.push_back({&t, {0, -200}, {560, 180}, {290, 60}, {560, 180}});
  places.push_back({h.prevBtn, {-220, -360}, {88, 88}, {110, -190}, {88, 88}});
  places.push_back({h.nextBtn, {220, -360}, {88, 88}, {470, -190}, {88, 88}});
  // Narrower in landscape, where the arrows stand only 360 apart. At 260 it spans 160 to 420,
  // between their inner edges at 154 and 426; at 300 it would cover both.
  places.push_back({h.doneBtn, {0, -360}, {300, 88}, {290, -190}, {260, 88}});
}

void Win(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "WinPanel", {600, 640}, 5);
  c.winPanel = content.Parent();
  WinScript& w = c.winPanel->AddComponent<WinScript>();
  w.access = c.Access();
  c.scene.win = &w;
  Title(content, "You won!");
  Label(content, "WinText", {0, 170}, {520, 44}, "The pyramid is cleared.", 28, kMuted);
  const char* labels[] = {"Score", "Moves", "Time"};
  // Filled completely by the loop, in label order, before the three entries are handed to the
  // script by name.
  Text* values[3];
  for (int i = 0; i < 3; ++i) {
    const float y = 90 - i * 70.0f;
    Label(content, std::string("WinLabel") + labels[i], {-100, y}, {260, 56}, labels[i], 32, kCream, false,
          TextAlign::Left);
    // Starts empty, as there is no result to show before a game is won.
    values[i] = &Label(content, std::string("Win") + labels[i], {110, y}, {240, 56}, "", 36, kGold, true,
                       TextAlign::Right);
  }
  w.scoreText = values[0];
  w.movesText = values[1];
  w.timeText = values[2];
  Pill(c, content, "WinBtn", {0, -200}, "Next game", [&w] { w.BtnListener(); });
}

void Rate(BuildContext& c, Node& root) {
  Node& content = Overlay(c, root, "RatePanel", {620, 620}, 6);
  c.ratePanel = content.Parent();
  RateScript& r = c.ratePanel->AddComponent<RateScript>();
  r.access = c.Access();
  // A pointer to the settings in the assets, not a copy, so those have to outlive this panel.
  r.settings = &c.assets.settings;
  c.scene.rate = &r;
  const ArtCatalog& art = c.assets.art;

  // Two pages share one card: the stars, and a request for feedback that starts hidden. Each is
  // stretched over the whole card, so only one should be active at a time.
  Node& ratePage = Stretch(content, "RatePage");
  Title(ratePage, "Enjoying Velmora?");
  Label(ratePage, "RateText", {0, 150}, {540, 50}, "Tap the stars to rate the game.", 28, kCream);
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "Star" + std::to_string(i);
    // Stars are numbered 1 to 5 and placed from x -208 to 208 around the third. The listener gets
    // this number, while the star's lit picture is stored at index i - 1.
    Node& star = MakeButton(ratePage, name, {(i - 3) * 104.0f, 40}, {92, 92}, art.Get("ui/star_off"), nullptr,
                            [&r, i] { r.StarListener(i); });
    Node& lit = Stretch(star, name + "Lit");
    AddImage(lit, art.Get("ui/star_on"), false);
    lit.SetActive(false);
    r.stars.push_back(&lit);
  }
  Node& rateBtn = Pill(c, ratePage, "RateBtn", {0, -110}, "Rate", [&r] { r.rateBtnFn(); });
  // No star is chosen yet, so the button starts both faded and disabled. These are separate
  // settings, and enabling it means changing the two together.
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
  CloseX(c, feedback, "FeedbackCloseBtn", [&r] { r.NotNowBtn(); });
  feedback.SetActive(false);
  // The order matters to code that picks a page by index: 0 is the rating, 1 the feedback.
  r.panels = {&ratePage, &feedback};
}

}  // namespace

// Has to run before BuildExitPanel and BuildSplashPanel, which read the scene.backHome and
// homePanel set here. In turn it reads scene.scenes and scene.saver, so those must be in place
// earlier.
void BuildHomePanel(BuildContext& c, Node& root) {
  const ArtCatalog& art = c.assets.art;
  Node& home = Stretch(root, "HomePanel");
  c.homePanel = &home;
  HomeScript& h = home.AddComponent<HomeScript>();
  h.access = c.Access();
  h.UseSettings(c.assets.settings);
  c.scene.backHome = &home.AddComponent<AndroidBackHome>();
  c.scene.backHome->scenes = c.scene.scenes;
  // Anchored to the middle of the top edge, so it keeps its distance from the top on a screen of
  // another height; the button group is placed from the centre.
  Node& logo = Place(home, "Logo", {0, -270}, {560, 260}, {0.5f, 1});
  AddImage(logo, art.Get("ui/logo"), false);
  Node& group = Place(home, "BtnGrp", {0, -165}, {400, 340});
  TextButton(group, "PlayBtn", {0, 120}, {340, 100}, art.Get("ui/button_pill"), "Play", 40, kInk,
             [&h] { h.BtnListsner(0); });
  // Beside Play while a saved game can be continued (the saver shows it).
  GameSaveScript* saver = c.scene.saver;
  // It spans 6 to 206, which overlaps the -170 to 170 that Play is built with, so it starts hidden
  // and Play has to make room when it appears.
  Node& cont = TextButton(group, "ContinueBtn", {106, 120}, {200, 100}, art.Get("ui/button_pill"), "Continue", 34, kInk,
                          [&h, saver] {
                            // The home screen's own step comes first, then the saved game is taken
                            // up. The saver pointer was copied at build time and may be null, in
                            // which case only the first step happens.
                            h.BtnListsner(-1);
                            if (saver) saver->Continue();
                          });
  cont.SetActive(false);
  TextButton(group, "HomeHelpBtn", {0, 0}, {340, 90}, art.Get("ui/button_pill_secondary"), "Rules", 32, kCream,
             [&h] { h.BtnListsner(2); });
  TextButton(group, "StoreBtn", {0, -115}, {340, 90}, art.Get("ui/button_pill_secondary"), "Rate Velmora", 32,
             kCream, [&h] { h.BtnListsner(3); });
  // Anchored to the bottom edge, 40 units up. The links are not passed to the orientation handle
  // below, so this anchor alone places them.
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

// Needs scene.backGame set beforehand, because each overlay copies that pointer into its
// backdrop's closure.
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
  // This backdrop has no button, unlike those of the overlays, so a tap beside the card is no
  // answer to the question.
  Node& dim = Stretch(panel, "ExitBackdrop");
  AddImage(dim, c.assets.art.Get("ui/dim"));
  Node& content = Place(panel, "ExitContent", {0, 0}, {600, 400});
  AddImage(content, c.assets.art.Panel(600, 400));
  Title(content, "Leave Velmora?");
  Label(content, "ExitText", {0, 40}, {520, 50}, "Your records are kept.", 28, kCream);
  // Copied into both closures, so the home panel must already be built. The answers are told apart
  // by number: 0 stays, 1 quits.
  AndroidBackHome* home = c.scene.backHome;
  Pill(c, content, "ExitStayBtn", {-128, -100}, "Stay", [home] { home->BtnListener(0); });
  Pill(c, content, "ExitQuitBtn", {128, -100}, "Quit", [home] { home->BtnListener(1); }, false);
  // Looks the buttons up by the names given just above. The result is used unchecked, so renaming
  // a button means changing its lookup as well.
  content.Find("ExitStayBtn")->sizeDelta = {230, 84};
  content.Find("ExitQuitBtn")->sizeDelta = {230, 84};
  panel.AddComponent<AndroidBackExit>().scenes = c.scene.scenes;
  panel.SetActive(false);
}

void BuildSplashPanel(BuildContext& c, Node& root) {
  Node& splash = Stretch(root, "SplashPanel");
  AddImage(splash, c.assets.art.Background(0));
  Node& logo = Place(splash, "SplashLogo", {0, 60}, {560, 260});
  AddImage(logo, c.assets.art.Get("ui/logo"), false);
  Label(splash, "SplashSubtitle", {0, -130}, {600, 50}, "Relax and play", 30, kMuted);
  SplashScript& s = splash.AddComponent<SplashScript>();
  // Copies the home panel's pointer now, so the splash has to be built after the home panel.
  // Unlike the other covering panels, the splash is left active.
  s.GamePanel = c.homePanel;
  c.scene.splash = &splash;
}

void BuildHiderPanel(BuildContext& c, Node& root) {
  // A full-screen cover with background 0, the picture the splash uses too. It stays inactive
  // until something reached through c.hiderImage turns it on; that field holds the node, not its
  // image component.
  Node& hider = Stretch(root, "HiderPanel");
  AddImage(hider, c.assets.art.Background(0));
  c.hiderImage = &hider;
  hider.SetActive(false);
}

}  // namespace velmora
