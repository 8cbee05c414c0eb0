#include "app/Dump.h"

#include "app/Json.h"
#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/RowAnimationScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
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

using json::Array;
using json::Bool;
using json::Number;
using json::Object;
using json::Quote;

namespace {

constexpr const char* kPanels[] = {"SplashPanel", "HomePanel", "GamePanel", "HelpPanel",  "SettingsPanel",
                                   "ConfirmPanel", "StatPanel", "WinPanel",  "RatePanel", "ExitPanel",
                                   "HowToPanel",   "HiderPanel"};

bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

std::string Strings(const std::vector<std::string>& v) {
  std::vector<std::string> q;
  for (const auto& s : v) q.push_back(Quote(s));
  return Array(q);
}

std::string Ints(const std::vector<int>& v) {
  std::vector<std::string> q;
  for (int i : v) q.push_back(std::to_string(i));
  return Array(q);
}

std::string CardRef(const Card* c) { return c ? std::to_string(c->sequence) : "null"; }

std::string TextOf(const Text* t) { return Quote(t ? t->text : ""); }

std::string Panels(Engine& engine) {
  Object o;
  for (const char* name : kPanels) o.Add(name, Bool(Shown(engine.Root().Find(name))));
  return o.Str();
}

std::string Prefs(Engine& engine) {
  Object o;
  for (const auto& [k, v] : engine.Prefs().Entries()) o.Add(k, std::to_string(v));
  return o.Str();
}

std::string Cards(const DeckManager& deck) {
  std::vector<std::string> cards;
  for (const Card* c : deck.cardsList) {
    const Vec3 p = c->GetNode().LocalPosition();
    const ImageHolder* h = c->GetImageHolder();
    const bool glow = h && h->glowImage && h->glowImage->color.a > 0;
    cards.push_back(Object()
                        .Add("seq", std::to_string(c->sequence))
                        .Add("index", std::to_string(c->imageSeq))
                        .Add("value", std::to_string(c->cardValue))
                        .Add("suit", std::to_string(c->cardSuite))
                        .Add("owner", std::to_string(c->ownerDeckIndex))
                        .Add("faceUp", Bool(c->frontVisible))
                        .Add("x", Number(p.x))
                        .Add("y", Number(p.y))
                        .Add("front", Quote(c->front ? c->front->name : ""))
                        .Add("glow", Bool(glow))
                        .Str());
  }
  return Array(cards);
}

std::string Slots(const MasterScript& master) {
  std::vector<std::string> slots;
  for (int s = 0; s < 28; ++s) {
    const TopPlaceHolderData* d = master.SlotData(s);
    slots.push_back(Object()
                        .Add("card", std::to_string(d ? d->CardHolded : 0))
                        .Add("empty", Bool(d && d->IsEmpty))
                        .Str());
  }
  return Array(slots);
}

std::string ShuffleBox(const GameScript& g) {
  const Node* label = nullptr;
  const Node* box = Shown(g.ShuffleBtn) ? g.ShuffleBtn : g.GiftBtn;
  if (box && box->Child(0)) label = box->Child(0)->Child(0);
  const Text* t = label ? label->GetComponent<Text>() : nullptr;
  return Object()
      .Add("shuffle", Bool(Shown(g.ShuffleBtn)))
      .Add("gift", Bool(Shown(g.GiftBtn)))
      .Add("label", Quote(t ? t->text : ""))
      .Str();
}

std::string HowTo(const HowToScript* h) {
  if (!h) return "null";
  return Object()
      .Add("index", std::to_string(h->index))
      .Add("prev", Bool(h->prevBtn && h->prevBtn->ActiveSelf()))
      .Add("next", Bool(h->nextBtn && h->nextBtn->ActiveSelf()))
      .Add("done", Bool(h->doneBtn && h->doneBtn->ActiveSelf()))
      .Str();
}

std::string Stats(const StatPanel* s) {
  std::vector<std::string> v;
  if (s)
    for (const Text* t : s->txtVals) v.push_back(TextOf(t));
  return Array(v);
}

std::string Settings(const SettingScript* s) {
  if (!s) return "null";
  auto on = [](const std::vector<Node*>& v, size_t i) { return Bool(i < v.size() && v[i] && v[i]->ActiveSelf()); };
  return Object()
      .Add("autoMove", on(s->toggleOnImages, 0))
      .Add("notif", on(s->toggleOnImages, 1))
      .Add("face0", on(s->cardOnImages, 0))
      .Add("face1", on(s->cardOnImages, 1))
      .Str();
}

std::string Rate(const RateScript* r) {
  if (!r) return "null";
  int lit = 0;
  for (const Node* n : r->stars) lit += n && n->ActiveSelf();
  const bool feedback = r->panels.size() > 1 && r->panels[1] && r->panels[1]->ActiveSelf();
  const Button* b = r->rateBtn ? r->rateBtn->GetComponent<Button>() : nullptr;
  return Object()
      .Add("starSelected", std::to_string(r->starSelected))
      .Add("litStars", std::to_string(lit))
      .Add("page", Quote(feedback ? "feedback" : "rate"))
      .Add("rateInteractable", Bool(b && b->interactable))
      .Str();
}

std::string Win(const WinScript* w) {
  if (!w) return "null";
  return Object()
      .Add("score", TextOf(w->scoreText))
      .Add("moves", TextOf(w->movesText))
      .Add("time", TextOf(w->timeText))
      .Str();
}

const char* StateName(GameScript::GameState s) {
  switch (s) {
    case GameScript::GameState::playing: return "playing";
    case GameScript::GameState::pausing: return "pausing";
    case GameScript::GameState::gameover: return "gameover";
    case GameScript::GameState::gamewon: return "gamewon";
  }
  return "pausing";
}

}  // namespace

std::string DumpState(const Scene& scene, Engine& engine, const DumpExtras& extras) {
  const GameScript& g = *scene.game;
  const DeckManager& deck = *scene.deck;
  Object o;
  o.Add("time", Number(engine.Time()))
      .Add("panels", Panels(engine))
      .Add("prefs", Prefs(engine))
      .Add("log", Strings(extras.log))
      .Add("sounds", Strings(extras.sounds))
      .Add("links", Strings(extras.links))
      .Add("gameState", Quote(StateName(g.gameState)))
      .Add("score", std::to_string(g.score))
      .Add("moves", std::to_string(g.totalMoves))
      .Add("timeToSolve", std::to_string(g.timeToSolve))
      .Add("texts", Object()
                        .Add("time", TextOf(g.timeTxt))
                        .Add("score", TextOf(g.scoreTxt))
                        .Add("moves", TextOf(g.movesTxt))
                        .Str())
      .Add("topArrayCounter", std::to_string(g.TopArrayCounter))
      .Add("slots", Slots(*scene.master))
      .Add("closeDeckArray", Ints(deck.closeDeckArray))
      .Add("cards", Cards(deck))
      .Add("selected", Object()
                           .Add("card1", CardRef(g.selectedCard1))
                           .Add("card2", CardRef(g.selectedCard2))
                           .Add("last", CardRef(g.lastSelected))
                           .Str())
      .Add("isCardSelected", Bool(g.isCardSelected))
      .Add("isGameCompleted", Bool(g.isGameCompleted))
      .Add("canPressBtns", Bool(g.canPressBtns))
      .Add("undo", std::to_string(g.undoData.size()))
      .Add("rowCleared", Ints(std::vector<int>(scene.rows->rowCleared.begin(), scene.rows->rowCleared.end())))
      .Add("shuffleBox", ShuffleBox(g))
      .Add("popup", Object()
                        .Add("game", Bool(scene.backGame && scene.backGame->isPopupActive))
                        .Add("home", Bool(scene.backHome && scene.backHome->isPopupActive))
                        .Str())
      .Add("howTo", HowTo(scene.howTo))
      .Add("stats", Stats(scene.stats))
      .Add("settings", Settings(scene.settings))
      .Add("rate", Rate(scene.rate))
      .Add("win", Win(scene.win))
      .Add("clockSequences", std::to_string(engine.Sequences().CountTag("UpdateTime")));
  return o.Str();
}

}  // namespace velmora
