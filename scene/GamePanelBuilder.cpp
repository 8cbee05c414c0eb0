// The game panel: the status bar, the table frame with its placeholders,
// buttons and cards, and the bottom bar of menu buttons.

#include "game/Card.h"
#include "game/Codes.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/HintScript.h"
#include "game/MasterScript.h"
#include "game/PlayRowClearScript.h"
#include "game/RowAnimationScript.h"
#include "game/TopPlaceHolderData.h"
#include "layout/BottomBarManagerScript.h"
#include "layout/BottomBarWidthScript.h"
#include "layout/BottomPlaceAlignmentScript.h"
#include "layout/GameOrientationHandle.h"
#include "layout/Metrics.h"
#include "layout/TopPlaceAlignmentScript.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "scene/BuilderParts.h"
#include "scene/Widgets.h"
#include "screens/AndroidBackGame.h"
#include "screens/GameButtonsScript.h"
#include "table/CardTouchHandler.h"
#include "table/ImageHolder.h"
#include "table/SoundManagerScript.h"
#include "table/WinCelebrationScript.h"

namespace velmora {

using namespace widgets;
using metrics::kCardHeight;
using metrics::kCardWidth;

// Returns the Card component rather than the node. The ImageHolder keeps the addresses of images
// on the card's own children, so those child nodes have to stay for as long as the holder is used.
Card& MakeCardObject(const ArtCatalog& art, Node& parent) {
  Node& card = parent.AddChild("card");
  card.sizeDelta = {kCardWidth, kCardHeight};
  const CardArt& ca = art.Cards();

  // Shadow and glow share this size and both sit at the card's centre, so their margin is even on
  // opposite sides.
  const Vec2 halo{kCardWidth * kCardHaloScale, kCardHeight * kCardHaloScale};
  Node& shadow = Place(card, "Shadow", {0, 0}, halo);
  Image& shadowImg = AddImage(shadow, ca.shadow, false);
  shadowImg.color.a = 0;  // shown while the card is lifted
  Node& base = Stretch(card, "Base");
  Image& baseImg = AddImage(base, ca.base);
  Node& face = Stretch(card, "Face");
  // A new card starts with entry 0 of the backs and shows it until the holder's override image is
  // given another picture.
  Image& faceImg = AddImage(face, ca.backs.at(0));
  // Every face, back and the base share the card's outline.
  baseImg.silhouette = faceImg.silhouette = "card";
  Node& cover = Stretch(card, "Cover");
  Image& coverImg = AddImage(cover, ca.covers.at(0), false);
  coverImg.color.a = 0;
  Node& glow = Place(card, "Glow", {0, 0}, halo);
  Image& glowImg = AddImage(glow, ca.glow, false);
  glowImg.color.a = 0;

  ImageHolder& holder = card.AddComponent<ImageHolder>();
  holder.shadow = &shadowImg;
  holder.baseImage = &baseImg;
  holder.overrideImage = &faceImg;
  holder.glowImage = &glowImg;
  holder.coverImage = &coverImg;
  Card& c = card.AddComponent<Card>();
  // The holder is filled in before the Card is added and pointed at it, so the card starts with
  // its images in place.
  c._imageHolder = &holder;
  card.AddComponent<CardTouchHandler>();
  return c;
}

namespace {

// Puts a node first among its siblings (the marker must be child 0).
void MoveFirst(Node& n) {
  // The node must already have a parent. The child count is taken once because reordering does not
  // change it.
  Node* parent = n.Parent();
  const int count = parent->ChildCount();
  // Sends the front child to the back until n is in front. With children A, B, n, C the result is
  // n, C, A, B, so siblings that stood before n end up behind those that followed it. The count
  // caps the loop at one full round.
  for (int i = 0; i < count; ++i) {
    Node* child = parent->Child(0);
    if (child == &n) break;
    child->SetAsLastSibling();
  }
}

// Needs the game and sound scripts already in the context: the texts are stored in the first, and
// the restart button copies the pointer to the second.
Node& StatusBar(BuildContext& c, Node& panel) {
  const ArtCatalog& art = c.assets.art;
  GameScript& game = *c.scene.game;
  Node& bar = panel.AddChild("TopBar");
  // Anchored to both top corners with a width delta of 0, so the bar takes the panel's width and
  // hangs from its top edge by a fixed height.
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  bar.sizeDelta = {0, metrics::kStatusBarHeight};
  AddImage(bar, art.Get("ui/topbar"));

  auto text = [&](const char* name, const char* initial) -> Text& {
    // The three texts all get this same position, as the icon buttons share theirs at -98. Their
    // places along the bar are not set in this function.
    Node& n = Place(bar, name, {0, -38}, {200, 44}, {0.5f, 1});
    return AddText(n, initial, 26, kCream, true);
  };
  game.timeTxt = &text("TimeText", "Time: 00:00");
  game.scoreTxt = &text("ScoreText", "Score: 0");
  game.movesTxt = &text("MovesText", "Moves: 0");

  const Vec2 icon{60, 60};
  auto iconButton = [&](const char* name, const char* picture, std::function<void()> fn) -> Node& {
    return MakeButton(bar, name, {0, -98}, icon, art.Get("ui/button_round"), art.Get(picture), std::move(fn),
                      {0.5f, 1});
  };
  // Capturing the reference is sound after this function returns, because it names the script
  // component itself and not a local. The button does rely on that component staying alive.
  Node& sound = iconButton("SoundBtn", "icon/sound", [&game] { game.SoundBtnFn(); });
  // The first child of each switch is its on-marker.
  Node& soundMark = Place(sound, "SoundOnMark", {0, 0}, icon * 0.6f);
  AddImage(soundMark, art.Get("icon/sound_on_mark"), false);
  // The marker is added after the button has been built, so it has to be brought forward to become
  // child 0.
  MoveFirst(soundMark);
  Node& notif = iconButton("NotifBtn", "icon/notif", [&game] { game.NotifBtnFn(); });
  Node& notifMark = Place(notif, "NotifOnMark", {0, 0}, icon * 0.6f);
  AddImage(notifMark, art.Get("icon/notif_on_mark"), false);
  MoveFirst(notifMark);
  iconButton("LeaderboardBtn", "icon/leaderboard", [&game] { game.LeaderFn(); });
  // Every button clicks before it acts, also those whose operation has no click of its own.
  SoundManagerScript* clicks = c.scene.sound;
  // The sound pointer is captured by copy because the variable is a local. It is therefore fixed
  // at build time, and a sound script put in the context later would not be used here.
  iconButton("RestartRunBtn", "icon/restart", [&game, clicks] {
    clicks->PlayClickSound();
    game.NewGameListener(1);
  });
  game.soundOffBtn = &sound;
  game.NotifOffBtn = &notif;
  return bar;
}

// Expects the game, hint and master scripts in the context. BuildGamePanel looks up Pyramid and
// StockWaste by name after this call, so those names must match there.
void Placeholders(BuildContext& c, Node& table) {
  const ArtCatalog& art = c.assets.art;
  Node& holders = Stretch(table, "PlaceHolders");
  Node& pyramid = Stretch(holders, "Pyramid");
  // Slots are numbered from 0 and start on one spot. WinCelebration looks up Slot0 as the apex, so
  // the prefix and the numbering must be kept.
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    Node& slot = Place(pyramid, "Slot" + std::to_string(s), {0, 0}, {kCardWidth, kCardHeight});
    slot.AddComponent<TopPlaceHolderData>();
  }
  pyramid.AddComponent<TopPlaceAlignmentScript>().game = c.scene.game;
  Node& stockWaste = Stretch(holders, "StockWaste");
  Node& stock = Place(stockWaste, "Stock", {0, 0}, {kCardWidth, kCardHeight});
  // The empty stock takes the press too: it is where the waste is gathered back.
  AddImage(stock, art.Get("ui/stock_slot"));
  GameScript* game = c.scene.game;
  // Calls the same method as DrawBtn in TableButtons, so a press on the empty stock and a press on
  // the button do the same thing.
  stock.AddComponent<Button>().onClick = [game] { game->OpenOneTopCard(); };
  // The hint's halo round the stock, under its cards.
  const Vec2 halo{kCardWidth * kCardHaloScale, kCardHeight * kCardHaloScale};
  Node& stockGlow = Place(stock, "StockGlow", {0, 0}, halo);
  c.scene.hint->StockGlow = &AddImage(stockGlow, art.Cards().glow, false);
  c.scene.hint->StockGlow->color.a = 0;
  Node& waste = Place(stockWaste, "Waste", {0, 0}, {kCardWidth, kCardHeight});
  AddImage(waste, art.Get("ui/slot"), false);
  c.scene.master->PlaceHolders = &holders;
}

Node& CountButton(BuildContext& c, Node& table, const char* name, const char* icon, std::function<void()> fn) {
  const ArtCatalog& art = c.assets.art;
  const float size = metrics::kTableButtonSize;
  Node& b = MakeButton(table, name, {0, 0}, {size, size}, art.Get("ui/button_round"), art.Get(icon), std::move(fn));
  // The count label: first child of the first child.
  Node& badge = Place(b, std::string(name) + "Badge", {size * 0.36f, size * 0.36f}, {40, 40});
  AddImage(badge, art.Get("ui/badge"), false);
  Node& label = Stretch(badge, std::string(name) + "Label");
  AddText(label, "3", 24, kInk, true);
  // The badge is moved once its label is attached. The label is the badge's only child, so only
  // the badge needs moving for the count to be found by position.
  MoveFirst(badge);
  return b;
}

// Makes the four buttons at the table's centre and hands their nodes to the alignment script. The
// game script also keeps the two count buttons and the hint script its own, so each script points
// at the same nodes.
void TableButtons(BuildContext& c, Node& table, BottomPlaceAlignmentScript& bottom) {
  const ArtCatalog& art = c.assets.art;
  GameScript& game = *c.scene.game;
  const float size = metrics::kTableButtonSize;
  Node& draw = MakeButton(table, "DrawBtn", {0, 0}, {size, size}, art.Get("ui/button_round"), art.Get("icon/draw"),
                          [&game] { game.OpenOneTopCard(); });
  // AlignShuffleBox comes after the listener so that it works from the state the press has left
  // behind.
  Node& shuffle = CountButton(c, table, "ShuffleBtn", "icon/shuffle", [&game] {
    game.ShuffleBtnListener();
    game.AlignShuffleBox();
  });
  Node& gift = CountButton(c, table, "GiftBtn", "icon/gift", [&game] {
    // A gift restores shuffles only when one was really spent.
    Prefs prefs(game.GetEngine().Prefs());
    const int before = prefs.Get(Key::PresentCount);
    game.GiftBtnListener();
    // The stored count is read again after the listener. A fall from 3 to 2 grants the shuffles;
    // with 0 before and 0 after, the test 0 < 0 fails and nothing is granted.
    if (prefs.Get(Key::PresentCount) < before) game.Gift3Shuffles();
    game.AlignShuffleBox();
  });
  HintScript& hint = *c.scene.hint;
  Node& hintBtn = MakeButton(table, "HintBtn", {0, 0}, {size, size}, art.Get("ui/button_round"), art.Get("icon/hint"),
                             [&hint] { hint.HintBtnListener(); });
  hint.HintBtn = &hintBtn;
  bottom.HintBtn = &hintBtn;
  bottom.DrawBtn = &draw;
  bottom.ShuffleBtn = &shuffle;
  bottom.GiftBtn = &gift;
  game.ShuffleBtn = &shuffle;
  game.GiftBtn = &gift;
}

// Must run after Placeholders, whose apex slot it looks up, and needs the game script, the sound
// script and the card images in the context.
void WinCelebration(BuildContext& c, Node& table) {
  const ArtCatalog& art = c.assets.art;
  Node& party = Stretch(table, "WinCelebration");
  WinCelebrationScript& cel = party.AddComponent<WinCelebrationScript>();
  // An invisible catcher far larger than any screen: a tap anywhere skips.
  Node& catcher = Place(party, "WinSkip", {0, 0}, {6000, 6000});
  AddImage(catcher, art.Get("ui/dim")).color.a = 0;
  catcher.AddComponent<Button>().onClick = [&cel] { cel.Skip(); };
  Node& light = Place(party, "WinLight", {0, 0}, {900, 900});
  cel.light = &AddImage(light, art.Get("win/light"), false);
  // Images are pushed in the order of their names, so cards[i] is the image on WinCard i. They
  // start with the plain card base as their picture.
  for (int i = 0; i < 8; ++i) {
    Node& card = Place(party, "WinCard" + std::to_string(i), {0, 0}, {kCardWidth, kCardHeight});
    cel.cards.push_back(&AddImage(card, art.Cards().base, false));
  }
  Node& caption = Place(party, "WinCaption", {0, 270}, {640, 60});
  AddText(caption, "Pyramid cleared!", 40, kCream, true);
  Node& score = Place(party, "WinScore", {0, 180}, {640, 120});
  cel.scoreText = &AddText(score, "0", 104, kGold, true);
  cel.apex = table.Find("Slot0");
  cel._game = c.scene.game;
  cel._cardImageManager = c.cardImages;
  cel._sound = c.scene.sound;
  c.scene.game->_celebration = &cel;
  // The whole group starts switched off. Its clear catcher covers the table, so left active it
  // would turn taps meant for cards into calls to Skip.
  party.SetActive(false);
}

// The notice of a table that can no longer be won: undo, or a new game.
void HintNotice(BuildContext& c, Node& table, GameButtonsScript& buttons) {
  const ArtCatalog& art = c.assets.art;
  HintScript& hint = *c.scene.hint;
  const Vec2 size{520, 230};
  Node& notice = Place(table, "HintNotice", {0, 120}, size);
  // The panel picture is asked for at the notice's own size, so a change to that size carries over
  // to the art.
  AddImage(notice, art.Panel(size.x, size.y));
  Label(notice, "HintNoticeText", {0, 62}, {480, 50}, "No winning moves left", 32, kGold, true);
  const float button = metrics::kTableButtonSize;
  MakeButton(notice, "HintUndoBtn", {-80, -35}, {button, button}, art.Get("ui/button_round"), art.Get("icon/undo"),
             [&hint, &buttons] {
               // The notice is closed first, so it is already gone when the undo runs. The new
               // game button below keeps the same order.
               hint.HideNotice();
               buttons.ButtonsListener(Code(ButtonCode::Undo));
             });
  MakeButton(notice, "HintNewGameBtn", {80, -35}, {button, button}, art.Get("ui/button_round"),
             art.Get("icon/newgame"), [&hint, &buttons] {
               hint.HideNotice();
               buttons.ButtonsListener(Code(ButtonCode::Confirm));
             });
  // The notice is built hidden, and the hint script receives its address so that it can be reached
  // later.
  notice.SetActive(false);
  hint.HintNotice = &notice;
}

void BottomBar(BuildContext& c, Node& panel, GameButtonsScript& buttons) {
  const ArtCatalog& art = c.assets.art;
  GameScript& game = *c.scene.game;
  Node& bar = panel.AddChild("BottomBar");
  bar.anchorMin = {0, 0};
  bar.anchorMax = {1, 0};
  bar.pivot = {0.5f, 0};
  bar.SetOffsets({0, 0}, {0, metrics::kBottomBarHeight});
  Node& content = Stretch(bar, "BottomContent");
  AddImage(bar, art.Get("ui/bottombar"));
  struct Entry {
    const char* name;
    const char* icon;
    std::function<void()> fn;
  };
  // List order is the order from left to right. The number given to ButtonsListener is an
  // operation code and does not follow that order: UndoBtn is third and sends 5.
  const Entry entries[] = {
      {"HomeBtn", "icon/home",
       [&game, sound = c.scene.sound] {
         // This entry goes straight to the game script, so it plays the click itself, as the
         // restart button in StatusBar does.
         sound->PlayClickSound();
         game.MenuListener(1);
       }},
      {"NewGameBtn", "icon/newgame", [&buttons] { buttons.ButtonsListener(1); }},
      {"UndoBtn", "icon/undo", [&buttons] { buttons.ButtonsListener(5); }},
      {"SettingsBtn", "icon/settings", [&buttons] { buttons.ButtonsListener(2); }},
      {"StatsBtn", "icon/stats", [&buttons] { buttons.ButtonsListener(3); }},
      {"HelpBtn", "icon/help", [&buttons] { buttons.ButtonsListener(4); }},
      {"HowToBtn", "icon/howto", [&buttons] { buttons.ButtonsListener(0); }},
  };
  const int n = int(std::size(entries));
  for (int i = 0; i < n; ++i) {
    // Puts each button in the middle of its equal share of the width. With seven entries the
    // anchors run from about 0.07 through 0.5 to about 0.93, so adding an entry moves them all
    // closer together.
    const float x = (i + 0.5f) / n;
    MakeButton(content, entries[i].name, {0, 0}, {70, 70}, art.Get("ui/button_round"), art.Get(entries[i].icon),
               entries[i].fn, {x, 0.5f});
  }
  bar.AddComponent<BottomBarWidthScript>();
  c.scene.master->_bottombarWidthHandle = bar.GetComponent<BottomBarWidthScript>();
  c.scene.master->_bottomBarHandle = &bar.AddComponent<BottomBarManagerScript>();
  c.scene.master->_bottomBarHandle->topBar = panel.Find("TopBar");
}

}  // namespace

// The caller must have put the master, deck, sound and scene objects in the context. The scripts
// are added before any part is built, because the helpers dereference the game and hint pointers
// straight away and their buttons capture them.
void BuildGamePanel(BuildContext& c, Node& root) {
  Node& panel = Stretch(root, "GamePanel");
  c.gamePanel = &panel;
  GameScript& game = panel.AddComponent<GameScript>();
  c.scene.game = &game;
  c.scene.backGame = &panel.AddComponent<AndroidBackGame>();
  c.scene.backGame->scenes = c.scene.scenes;
  c.scene.rows = &panel.AddComponent<RowAnimationScript>();
  c.scene.rows->master = c.scene.master;
  c.scene.hint = &panel.AddComponent<HintScript>();
  GameButtonsScript& buttons = panel.AddComponent<GameButtonsScript>();
  buttons.access = c.Access();

  Node& table = Place(panel, "Table", {0, 0}, {metrics::kCanvasWidth, metrics::kCanvasHeight});
  Placeholders(c, table);
  // These lookups are dereferenced at once, so Placeholders has to come first. TableButtons then
  // needs the alignment script made here.
  BottomPlaceAlignmentScript& bottom = table.Find("StockWaste")->AddComponent<BottomPlaceAlignmentScript>();
  c.scene.master->_bottomPlaceHandle = &bottom;
  c.scene.master->_topPlaceHandle = table.Find("Pyramid")->GetComponent<TopPlaceAlignmentScript>();
  TableButtons(c, table, bottom);

  Node& dealer = Place(table, "DealerDeck", {0, -820}, {kCardWidth, kCardHeight});
  // Added after the placeholders and table buttons but before the row flash, the celebration and
  // the notice, which fixes where the cards stand among the table's children.
  Node& cards = Stretch(table, "Cards");
  c.scene.deck->dealerDeck = &dealer;
  c.scene.deck->MainCardsParent = &cards;

  Node& flash = Place(table, "RowImg", {0, metrics::kRowFlashY}, {760, 170});
  // The flash starts on frame 0, so the list must hold at least one frame; the player script gets
  // the whole list.
  AddImage(flash, c.assets.art.flashFrames.at(0), false);
  PlayRowClearScript& play = flash.AddComponent<PlayRowClearScript>();
  play.rowImages = c.assets.art.flashFrames;
  Node& amount = Place(flash, "RowBonusText", {0, 4}, {360, 80});
  play.amountText = &AddText(amount, "", 54, kGold, true);
  flash.SetActive(false);
  c.scene.rows->RowImg = &flash;
  WinCelebration(c, table);

  HintNotice(c, table, buttons);
  // Has to precede BottomBar, which finds this bar by the name TopBar and passes it to the bottom
  // bar's manager.
  StatusBar(c, panel);
  BottomBar(c, panel, buttons);

  GameOrientationHandle& orient = panel.AddComponent<GameOrientationHandle>();
  // Only the table is listed for scaling. The two bars hang on the panel itself and are anchored
  // to its edges instead.
  orient.scalable = {&table};
  c.scene.master->_gameOrientationHandle = &orient;
}

}  // namespace velmora
