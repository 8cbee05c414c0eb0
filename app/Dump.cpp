/*
 * Collects the state of the game into one JSON object and encodes it as a single line. DumpJson
 * calls one small helper for each part of the scene and adds the parts in a fixed order; the
 * helpers only read. The game, deck, master and rows of the scene must exist, while the screens,
 * hint, keyboard and saver may be null and then give null, false or an empty array.
 */
#include "app/Dump.h"

#include <nlohmann/json.hpp>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/HintScript.h"
#include "game/MasterScript.h"
#include "game/PlayRowClearScript.h"
#include "game/RowAnimationScript.h"
#include "game/TopPlaceHolderData.h"
#include "keyboard/KeyboardScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "save/GameSaveScript.h"
#include "scene/SceneBuilder.h"
#include "screens/AndroidBackGame.h"
#include "screens/AndroidBackHome.h"
#include "screens/HowToScript.h"
#include "screens/RateScript.h"
#include "screens/SettingScript.h"
#include "screens/StatPanel.h"
#include "screens/WinScript.h"
#include "table/ImageHolder.h"

namespace velmora {

namespace {

// Fields keep the order they are added in, so a dump reads top to bottom.
using Json = nlohmann::ordered_json;

// These are looked up by object name from the root, so renaming a panel in the scene makes its
// entry read false here without an error.
constexpr const char* kPanels[] = {"SplashPanel", "HomePanel", "GamePanel", "HelpPanel",  "SettingsPanel",
                                   "ConfirmPanel", "StatPanel", "WinPanel",  "RatePanel", "ExitPanel",
                                   "HowToPanel",   "HiderPanel", "AdPanel",   "LeaderboardPanel"};

// Null counts as not shown, so the result of a lookup can be passed in unchecked.
bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

// Gives the same number as a card's "seq" entry, so a reader can match the two; null stands for no
// card.
Json CardRef(const Card* c) { return c ? Json(c->sequence) : Json(nullptr); }

std::string TextOf(const Text* t) { return t ? t->text : ""; }

Json Panels(Engine& engine) {
  Json o = Json::object();
  for (const char* name : kPanels) o[name] = Shown(engine.Root().Find(name));
  return o;
}

Json Prefs(Engine& engine) {
  Json o = Json::object();
  for (const auto& [k, v] : engine.Prefs().Entries()) o[k] = v;
  return o;
}

Json Cards(const DeckManager& deck) {
  Json cards = Json::array();
  // The array follows cardsList, so a position in it is the number that "card N" takes in
  // FindCard, and the one that closeDeckArray and the slots hold.
  for (const Card* c : deck.cardsList) {
    const Vec3 p = c->GetNode().LocalPosition();
    const ImageHolder* h = c->GetImageHolder();
    Json card;
    card["seq"] = c->sequence;
    card["index"] = c->imageSeq;
    card["value"] = c->cardValue;
    card["suit"] = c->cardSuite;
    card["owner"] = c->ownerDeckIndex;
    card["faceUp"] = c->frontVisible;
    card["x"] = p.x;
    card["y"] = p.y;
    card["front"] = c->front ? c->front->name : "";
    // The glow is judged by its alpha: an image that is present but fully transparent counts as
    // off.
    card["glow"] = h && h->glowImage && h->glowImage->color.a > 0;
    card["pairHint"] = h && h->PairHintShown();
    cards.push_back(std::move(card));
  }
  return cards;
}

Json Slots(const MasterScript& master) {
  Json slots = Json::array();
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    const TopPlaceHolderData* d = master.SlotData(s);
    Json slot;
    // An empty slot still reports whatever CardHolded contains, and 0 is also a real card index,
    // so "empty" has to be read before "card".
    slot["card"] = d ? d->CardHolded : 0;
    slot["empty"] = d && d->IsEmpty;
    slots.push_back(std::move(slot));
  }
  return slots;
}

// The row flash while it shows: the row it is over, its text and its height
// among the cards (the cards' own y).
Json RowFlash(const RowAnimationScript& rows) {
  const Node* img = rows.RowImg;
  const auto* flash = img ? img->GetComponent<PlayRowClearScript>() : nullptr;
  // Null means that no flash is showing, even if the image still carries the row and text of an
  // earlier one.
  if (!flash || !img->ActiveInHierarchy()) return nullptr;
  return {{"row", flash->row},
          {"text", flash->amountText ? flash->amountText->text : ""},
          {"y", img->LocalPosition().y}};
}

Json ShuffleBox(const GameScript& g) {
  const Node* label = nullptr;
  // When the shuffle box is hidden the label comes from the gift box, even if that is hidden too;
  // read "shuffle" and "gift" before trusting the label. The text sits two levels down, on the
  // first child of the box's first child.
  const Node* box = Shown(g.ShuffleBtn) ? g.ShuffleBtn : g.GiftBtn;
  if (box && box->Child(0)) label = box->Child(0)->Child(0);
  Json o;
  o["shuffle"] = Shown(g.ShuffleBtn);
  o["gift"] = Shown(g.GiftBtn);
  o["label"] = TextOf(label ? label->GetComponent<Text>() : nullptr);
  return o;
}

Json HowTo(const HowToScript* h) {
  if (!h) return nullptr;
  Json o;
  o["index"] = h->index;
  // ActiveSelf looks at the button's own switch, not at its parents, so these three entries keep
  // their values while the panel itself is closed.
  o["prev"] = h->prevBtn && h->prevBtn->ActiveSelf();
  o["next"] = h->nextBtn && h->nextBtn->ActiveSelf();
  o["done"] = h->doneBtn && h->doneBtn->ActiveSelf();
  return o;
}

Json Stats(const StatPanel* s) {
  Json v = Json::array();
  // A missing panel gives an empty array here, not null, so readers can always treat the entry as
  // a list.
  if (s)
    for (const Text* t : s->txtVals) v.push_back(TextOf(t));
  return v;
}

Json Settings(const SettingScript* s) {
  if (!s) return nullptr;
  // A switch is on when its "on" image is active. An index past the end or a null image reads as
  // off. The indices below follow the order of the images in the panel's lists, so reordering
  // those lists changes what each entry reports.
  auto on = [](const std::vector<Node*>& v, size_t i) { return i < v.size() && v[i] && v[i]->ActiveSelf(); };
  Json o;
  o["autoMove"] = on(s->toggleOnImages, 0);
  o["notif"] = on(s->toggleOnImages, 1);
  o["leftHand"] = on(s->toggleOnImages, 2);
  o["winnableOnly"] = on(s->toggleOnImages, 3);
  o["face0"] = on(s->cardOnImages, 0);
  o["face1"] = on(s->cardOnImages, 1);
  return o;
}

Json Rate(const RateScript* r) {
  if (!r) return nullptr;
  int lit = 0;
  // Each active star adds one. The count comes from the images and not from starSelected, so a
  // dump shows whether the two agree.
  for (const Node* n : r->stars) lit += n && n->ActiveSelf();
  // The second entry of panels decides the page; in any other case, a missing entry included, the
  // page is "rate".
  const bool feedback = r->panels.size() > 1 && r->panels[1] && r->panels[1]->ActiveSelf();
  const Button* b = r->rateBtn ? r->rateBtn->GetComponent<Button>() : nullptr;
  Json o;
  o["starSelected"] = r->starSelected;
  o["litStars"] = lit;
  o["page"] = feedback ? "feedback" : "rate";
  o["rateInteractable"] = b && b->interactable;
  return o;
}

Json Win(const WinScript* w) {
  if (!w) return nullptr;
  Json o;
  o["score"] = TextOf(w->scoreText);
  o["moves"] = TextOf(w->movesText);
  o["time"] = TextOf(w->timeText);
  return o;
}

const char* StateName(GameScript::GameState s) {
  switch (s) {
    case GameScript::GameState::playing: return "playing";
    case GameScript::GameState::pausing: return "pausing";
    case GameScript::GameState::gameover: return "gameover";
    case GameScript::GameState::gamewon: return "gamewon";
  }
  // Reached only by a value outside the four states. The switch has no default, so a compiler that
  // checks enum switches can point out a new state that was not added.
  return "pausing";
}

// What the focus ring is on: {"card": seq}, "stock", "waste", a control's name, or null.
Json Focus(const KeyboardScript* keys) {
  if (!keys) return nullptr;
  const KeyboardScript::Focus f = keys->Shown();
  switch (f.kind) {
    case KeyboardScript::FocusKind::Card: return {{"card", f.card}};
    case KeyboardScript::FocusKind::Stock: return "stock";
    case KeyboardScript::FocusKind::Waste: return "waste";
    // A control focus without a node gives null, the same as no focus at all.
    case KeyboardScript::FocusKind::Control: return f.control ? Json(f.control->Name()) : Json(nullptr);
    case KeyboardScript::FocusKind::None: break;
  }
  return nullptr;
}

// The hint shown, or null while none is.
Json Hint(const HintScript* hint) {
  if (!hint || !hint->Hint()) return nullptr;
  const HintScript::Shown& h = *hint->Hint();
  return {{"cards", h.cards}, {"stock", h.stock}, {"lost", h.lost}};
}

// Whether the table can still be won; null while unknown.
Json Winnable(const HintScript* hint) {
  if (!hint || !hint->Winnable()) return nullptr;
  // The test above asks whether there is an answer, and this reads it: a table known to be lost
  // gives false, not null.
  return *hint->Winnable();
}

Json DumpJson(const Scene& scene, Engine& engine, const DumpExtras& extras) {
  const GameScript& g = *scene.game;
  const DeckManager& deck = *scene.deck;
  Json o;
  o["time"] = engine.Time();
  o["panels"] = Panels(engine);
  o["prefs"] = Prefs(engine);
  o["log"] = extras.log;
  o["sounds"] = extras.sounds;
  o["links"] = extras.links;
  o["repainted"] = extras.repainted;
  o["gameState"] = StateName(g.gameState);
  o["score"] = g.score;
  o["moves"] = g.totalMoves;
  o["timeToSolve"] = g.timeToSolve;
  o["texts"] = {{"time", TextOf(g.timeTxt)}, {"score", TextOf(g.scoreTxt)}, {"moves", TextOf(g.movesTxt)}};
  o["topArrayCounter"] = g.TopArrayCounter;
  o["slots"] = Slots(*scene.master);
  o["closeDeckArray"] = deck.closeDeckArray;
  o["cards"] = Cards(deck);
  o["selected"] = {{"card1", CardRef(g.selectedCard1)}, {"card2", CardRef(g.selectedCard2)},
                   {"last", CardRef(g.lastSelected)}};
  o["isCardSelected"] = g.isCardSelected;
  o["isGameCompleted"] = g.isGameCompleted;
  o["canPressBtns"] = g.canPressBtns;
  o["undo"] = g.undoData.size();
  // Copied into ints so that the rows print as numbers whatever their element type; a true flag
  // would come out as 1.
  o["rowCleared"] = std::vector<int>(scene.rows->rowCleared.begin(), scene.rows->rowCleared.end());
  o["rowFlash"] = RowFlash(*scene.rows);
  o["shuffleBox"] = ShuffleBox(g);
  o["popup"] = {{"game", scene.backGame && scene.backGame->isPopupActive},
                {"home", scene.backHome && scene.backHome->isPopupActive}};
  o["howTo"] = HowTo(scene.howTo);
  o["stats"] = Stats(scene.stats);
  o["settings"] = Settings(scene.settings);
  o["rate"] = Rate(scene.rate);
  o["win"] = Win(scene.win);
  o["clockSequences"] = engine.Sequences().CountTag("UpdateTime");
  o["hint"] = Hint(scene.hint);
  o["winnable"] = Winnable(scene.hint);
  // Each value is already JSON text, so it is parsed to nest as an object and not as a quoted
  // string. Text that is not valid JSON makes parse throw, and a key used above has its value
  // replaced in place.
  for (const auto& [key, encoded] : extras.more) o[key] = Json::parse(encoded);
  o["focus"] = Focus(scene.keyboard);
  o["fullScreen"] = engine.GetDevice().FullScreen();
  o["saved"] = scene.saver && scene.saver->Saved();
  o["continueShown"] = scene.saver && scene.saver->ContinueShown();
  return o;
}

}  // namespace

// An indent of -1 keeps the whole dump on one line; line breaks inside texts are escaped. The
// false leaves characters beyond ASCII as they are.
std::string DumpState(const Scene& scene, Engine& engine, const DumpExtras& extras) {
  // A text that is not UTF-8 (a log line naming an odd path) is mended, not thrown on.
  return DumpJson(scene, engine, extras).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace velmora
