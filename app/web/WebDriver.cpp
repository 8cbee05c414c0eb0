/*
 * Turns one line of text into an action on the running web game and a JSON reply. Run splits the
 * line and picks the branch: pointer commands only have their screen points worked out by Points,
 * the others act on the host, the device or the preferences. Taps, drags and "where" name cards
 * the same way, through CardAt, which moves an index along the words as it reads. World points
 * have y up and replies y down, so card and button points are flipped by the screen height. Solve
 * keeps its progress in solve_, which a later Dump reports.
 */
#include "app/web/WebDriver.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DriverTargets.h"
#include "app/Dump.h"
#include "game/RandomnessScript.h"
#include "game/SeededDeal.h"
#include "game/SolveJob.h"
#include "platform/Engine.h"
#include "platform/GameServices.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebHost.h"
#include "scene/SceneBuilder.h"
#include "screens/SceneScript.h"
#include "services/LeaderboardPanelScript.h"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

// Moves of a drag between its press and its end point, as the headless driver makes.
constexpr int kDragSteps = 8;

// Cuts the line at the first '#' and splits the rest at white space: "tap card 5 # x" gives tap,
// card and 5. Without a '#', find returns npos and substr keeps the whole line.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  const std::string text = line.substr(0, line.find('#'));
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// Succeeds only if strtod used up the whole word, so "12x" fails; "inf" and "nan" parse but are
// refused as not finite. v is overwritten even on failure.
bool Number(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v);
}

std::string Error(const std::string& message) { return Json{{"error", message}}.dump(); }
std::string Ok() { return R"({"ok":true})"; }

// A null card marks failure, with the reason in error; callers test card before using point.
struct Target {
  Vec2 point;
  const Card* card = nullptr;
  std::string error;
};

// "card N", "slot S", "stock" or "waste" from words[at], moving at past it.
Target CardAt(const Scene& scene, const std::vector<std::string>& w, size_t& at, bool tapPoint) {
  if (at >= w.size()) return {{}, nullptr, "a target is missing: card N, slot S, stock or waste"};
  const std::string& kind = w[at++];
  double n = 0;
  // For a kind that takes no number the test stops early: n stays 0 and at rests just past the
  // kind.
  if (CardKindTakesNumber(kind) && (at >= w.size() || !Number(w[at++], n) || n != std::floor(n)))
    return {{}, nullptr, kind + " needs a whole number"};
  const CardLookup found = FindCard(scene, kind, static_cast<long long>(n));
  if (!found.card) return {{}, nullptr, found.error};
  return {CardPoint(*found.card, tapPoint), found.card, ""};
}

// The score book's sign-in and what the leaderboard screen shows.
std::string Leaderboard(const Scene& scene, Engine& engine) {
  const Services* services = engine.GetServices();
  const Node* panel = scene.scenes ? scene.scenes->LeaderboardPanel : nullptr;
  const LeaderboardPanelScript* board = panel ? panel->GetComponent<LeaderboardPanelScript>() : nullptr;
  Json lines = Json::array();
  if (board)
    for (const LeaderboardPanelScript::Section& section : board->sections) {
      // A null row still adds an empty string, so the rows after it keep their places.
      for (const Text* row : section.rows) lines.push_back(row ? row->text : "");
      lines.push_back(section.own ? section.own->text : "");
    }
  return Json{{"signedIn", services && services->games && services->games->IsAuthenticated()},
              {"screenShown", panel && panel->ActiveInHierarchy()},
              {"lines", lines}}
      .dump();
}

}  // namespace

// Reads w[0] at once, so line must hold a word; Run has already answered blank lines.
std::string WebDriver::Points(const std::string& line) {
  const std::vector<std::string> w = Split(line);
  const float height = device_.ScreenSize().y;
  Json points = Json::array();
  // On a screen 1920 high, world y 580 becomes 1340.
  auto add = [&](const char* kind, Vec2 world) { points.push_back({kind, world.x, height - world.y}); };
  const std::string& cmd = w[0];
  if (cmd == "tap" || cmd == "click") {
    Vec2 p;
    if (cmd == "click") {
      if (w.size() != 2) return Error("usage: click NAME");
      Node* n = FindButton(engine_.Root(), w[1]);
      if (!n) return Error("no such button: '" + w[1] + "' is not a visible, active button");
      p = NodeCentre(*n);
    } else {
      size_t at = 1;
      const Target t = CardAt(scene_, w, at, true);
      if (!t.card) return Error(t.error);
      if (at != w.size()) return Error("usage: tap T");
      p = t.point;
    }
    add("p", p);
    add("r", p);
  } else if (cmd == "drag") {
    // In "drag card 5 to slot 2", at goes from 1 to 3, where "to" stands, then to 4, and ends at
    // 6, the word count.
    size_t at = 1;
    const Target from = CardAt(scene_, w, at, true);
    if (!from.card) return Error(from.error);
    if (at >= w.size() || w[at] != "to") return Error("usage: drag T to T2");
    ++at;
    const Target to = CardAt(scene_, w, at, false);
    if (!to.card) return Error(to.error);
    if (at != w.size()) return Error("usage: drag T to T2");
    const Vec2 a = from.point, b = to.point;
    add("p", a);
    for (int i = 1; i <= kDragSteps; ++i) {
      // From x 100 to 180 the moves fall at 110, 120 and so on up to 180; with the press, the
      // extra move and the release a drag makes 11 points.
      const float t = float(i) / kDragSteps;
      add("m", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    // The card follows one notification behind: one more move lands it.
    add("m", b);
    add("r", b);
  } else {
    if (w.size() != 3) return Error("usage: " + cmd + " X Y");
    double x = 0, y = 0;
    if (!Number(w[1], x) || !Number(w[2], y)) return Error("X and Y are numbers");
    // These coordinates are already screen pixels with y down, so nothing is flipped; the
    // command's first letter is the kind.
    points.push_back({cmd.substr(0, 1), x, y});
  }
  return Json{{"points", points}}.dump();
}

std::string WebDriver::Run(const std::string& line) {
  const std::vector<std::string> w = Split(line);
  // A blank or comment-only line succeeds even while paused, and does not switch the host to
  // driven.
  if (w.empty()) return Ok();
  const std::string& cmd = w[0];
  if (engine_.Paused() && cmd != "resume" && cmd != "dump" && cmd != "pause")
    return Error("the game is in the background: resume first");
  // Work for the worker that moves no game time: the frames go on as they were.
  if (cmd == "solve") return Solve(w);
  host_.SetDriven(true);
  if (cmd == "tap" || cmd == "click" || cmd == "drag" || cmd == "press" || cmd == "move" || cmd == "release")
    return Points(line);
  if (cmd == "wait" || cmd == "frames") {
    double v = 0;
    if (w.size() != 2 || !Number(w[1], v) || v < 0) return Error("usage: " + cmd + (cmd == "wait" ? " SECONDS" : " N"));
    // A fraction of a frame is dropped: "frames 2.7" runs 2.
    host_.RunFrames(cmd == "wait" ? HeadlessHost::FramesFor(v) : int(v));
    return Ok();
  }
  if (cmd == "set") {
    double v = 0;
    if (w.size() != 3 || !Number(w[2], v) || v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
      return Error("usage: set KEY VALUE");
    if (!IsStorableKey(w[1])) return Error("'" + w[1] + "' is not a key name");
    engine_.Prefs().SetInt(w[1], int32_t(v));
    return Ok();
  }
  if (cmd == "link") {
    // The rest of the line whole: a link may hold spaces and '#'.
    const size_t at = line.find_first_not_of(" \t", line.find("link") + 4);
    device_.OpenLink(at == std::string::npos ? "" : line.substr(at));
    return Ok();
  }
  if (cmd == "back") {
    host_.Back();
    return Ok();
  }
  if (cmd == "key" && w.size() == 2) {
    host_.Key(w[1]);
    return Ok();
  }
  if (cmd == "pause" || cmd == "resume") {
    host_.Pause(cmd == "pause");
    return Ok();
  }
  // Dump returns JSON text, so it is joined in as it is; as a Json string value it would be quoted
  // and escaped.
  if (cmd == "dump") return "{\"dump\":" + Dump() + "}";
  if (cmd == "where") {
    size_t at = 1;
    const Target t = CardAt(scene_, w, at, false);
    if (!t.card) return Error(t.error);
    return Json{{"at", {t.point.x, device_.ScreenSize().y - t.point.y}}}.dump();
  }
  return Error("unknown command '" + cmd + "'");
}

std::string WebDriver::Solve(const std::vector<std::string>& w) {
  double seed = 0;
  // 1e15 lies below 2^53, up to which a double holds every whole number, so the seed reaches the
  // cast exact.
  if (w.size() != 2 || !Number(w[1], seed) || seed < 0 || seed != std::floor(seed) || seed > 1e15)
    return Error("usage: solve SEED");
  rules::Table table;
  rules::DealTable(SeededDeal(uint64_t(seed)), table);
  // Set before the job is posted, so that a dump in the meantime says not done instead of showing
  // the previous result.
  solve_ = Json{{"done", false}}.dump();
  // The callback writes through this, so the driver must still exist when the job's answer
  // arrives.
  PostSolve(engine_.Jobs(), table, RandomnessScript::kDealNodeBudget, [this](const rules::SolveResult& r) {
    solve_ = Json{{"done", true}, {"verdict", rules::VerdictName(r.verdict)}, {"nodes", r.nodes}, {"ms", r.ms}}.dump();
  });
  return Ok();
}

// velmora_dump calls this directly, not through Run, so a dump taken that way does not set the
// host driven.
std::string WebDriver::Dump() {
  DumpExtras extras;
  extras.log = device_.TakeLog();
  extras.links = device_.TakeLinks();
  extras.more.push_back({"leaderboard", Leaderboard(scene_, engine_)});
  if (!solve_.empty()) extras.more.push_back({"solve", solve_});
  return DumpState(scene_, engine_, extras);
}

}  // namespace velmora
