/*
 * Turns script text into input, waits, settings and state dumps for a game that runs without a
 * window. Run reads a line, splits it into words and hands them to Execute, which parses the
 * arguments, resolves targets to points and drives the engine through a HeadlessHost. Touch
 * commands end in Pointer, which queues one event and runs one frame, so the game sees each event
 * before the next. Helpers report trouble by throwing BadLine or CannotDo, which Run turns into a
 * status and a numbered message. Hosts are made per use but share damage_, so Dump can report the
 * latest repaint.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <cctype>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/DriverTargets.h"
#include "app/Dump.h"
#include "app/HeadlessServices.h"
#include "app/Options.h"
#include "app/Readable.h"
#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"

namespace velmora {

namespace {

// Moves of a scripted drag between its press and its end point.
constexpr int kDragSteps = 8;
// Longer than any command with its comment needs.
constexpr std::size_t kMaxLineLength = 4096;
// The longest wait a script may ask for: a day of virtual time is far past
// anything the game does on its own, and well inside the frame counter.
constexpr double kMaxRunSeconds = 24 * 3600;
// 24 * 3600 * 60 = 5184000, a day at 60 frames a second; it fits the int that RunFrames is given.
constexpr long long kMaxRunFrames = 24LL * 3600 * 60;

// Thrown when the words of a line are wrong; Run ends with status 2.
struct BadLine {
  std::string message;
};
// Thrown when a well-formed line cannot be carried out as things stand; Run ends with status 1.
struct CannotDo {
  std::string message;
};

double ParseNumber(const std::string& s, const char* what) {
  double v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // from_chars stops at the first character it cannot use, so p != end refuses "1.5s". It also
  // accepts "inf" and "nan", which the finite test keeps out of times and coordinates.
  if (ec != std::errc() || p != end || !std::isfinite(v)) throw BadLine{std::string(what) + " '" + Readable(s) + "' is not a number"};
  return v;
}

long long ParseInteger(const std::string& s, const char* what) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // Range is tested first, so a number with too many digits gets its own message instead of "not a
  // whole number".
  if (ec == std::errc::result_out_of_range) throw BadLine{std::string(what) + " '" + Readable(s) + "' is out of range"};
  if (ec != std::errc() || p != end) throw BadLine{std::string(what) + " '" + Readable(s) + "' is not a whole number"};
  return v;
}

// n counts the command word too: "wait 2" has two words.
void Expect(const std::vector<std::string>& w, size_t n, const char* usage) {
  if (w.size() != n) throw BadLine{std::string("usage: ") + usage};
}

}  // namespace

// Reads one line (the last may lack its newline). Only its first
// kMaxLineLength characters are kept, so one huge line costs no memory;
// tooLong tells whether there were more.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Reading the buffer directly skips the stream's own state handling, which is why eofbit is set
  // by hand at the end.
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    // Tells a last line without its newline from the end of input: with nothing read before the
    // end, the result is false and Run stops.
    any = true;
    if (c == '\n') return true;
    // Characters past the cap are dropped but still consumed up to the newline, so the next call
    // starts on the next line.
    if (line.size() < kMaxLineLength)
      line += char(c);
    else
      tooLong = true;
  }
  in.setstate(std::ios::eofbit);
  return any;
}

std::vector<std::string> Words(const std::string& line) {
  // Without a '#', find gives npos and the whole line is kept. A '#' inside a word cuts it as
  // well: "shot a#b.png" becomes "shot" and "a".
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

ScriptDriver::ScriptDriver(Engine& engine, BasicDevice& device, HeadlessAudio& audio, Scene& scene,
                           std::ostream& out, ShotFn shot)
    : engine_(engine), device_(device), audio_(audio), scene_(scene), out_(out), shot_(std::move(shot)) {}

int ScriptDriver::Run(std::istream& in, std::string& error) {
  std::string line;
  bool tooLong = false;
  // A reference to the member, so the count is right for LinesRead on every return, including a
  // restart.
  int& number = lines_;
  while (ReadLine(in, line, tooLong)) {
    ++number;
    const auto words = Words(line);
    // Blank and comment lines are counted but skipped. An overlong line goes on even without
    // words, so that it is refused below; words[0] is read only when there is a word.
    if (words.empty() && !tooLong) continue;
    if (!tooLong && words[0] == "restart") {
      if (words.size() != 1) {
        error = "script line " + std::to_string(number) + ": usage: restart";
        return 2;
      }
      // Restart is handled here and not in Execute because it ends this run; the rest of the
      // stream stays unread for the next driver.
      return kRestart;
    }
    try {
      if (tooLong) throw BadLine{"a line runs to at most " + std::to_string(kMaxLineLength) + " characters"};
      Execute(words);
    } catch (const BadLine& e) {
      error = "script line " + std::to_string(number) + ": " + e.message;
      return 2;
    } catch (const CannotDo& e) {
      error = "script line " + std::to_string(number) + ": " + e.message;
      return 1;
    }
    // Flushing after each command lets a reader on a pipe see a dump before the next line is read.
    out_.flush();
  }
  return 0;
}

// Script coordinates count Y down from the top, the world counts it up from the bottom: on a
// screen 800 high, Y 100 becomes 700.
Vec2 ScriptDriver::ScreenToWorld(float x, float y) const { return {x, device_.ScreenSize().y - y}; }

void ScriptDriver::RequireForeground() const {
  // A game in the background gets no touches and no keys.
  if (engine_.Paused()) throw CannotDo{"the game is in the background: resume first"};
}

void ScriptDriver::Key(const std::string& name) {
  static const char* const kKeys[] = {"Left", "Right", "Up",     "Down", "Return", "Space", "Tab", "Shift+Tab",
                                      "D",    "U",     "Ctrl+Z", "H",    "N",      "F1",    "F11", "Escape"};
  if (std::find(std::begin(kKeys), std::end(kKeys), name) == std::end(kKeys))
    throw BadLine{"unknown key '" + name +
                  "': use Left, Right, Up, Down, Return, Space, Tab, Shift+Tab, D, U, Ctrl+Z, H, N, F1, F11 or Escape"};
  // Checked after the name, so a misspelt key is a bad line even while the game is paused, and
  // before anything is queued.
  RequireForeground();
  if (name == "Escape") {
    // The back key, as the host turns Escape into it.
    device_.SetBackHeld(true);
    HeadlessHost(engine_, &damage_).RunFrames(1);
    device_.SetBackHeld(false);
    return;
  }
  // The key is queued first, so the frame that follows can take it.
  engine_.Pointer().QueueKey(name);
  HeadlessHost(engine_, &damage_).RunFrames(1);
}

// kind is 'p' for press, 'm' for move or 'r' for release. The foreground check comes before
// queuing, so a refused event does not wait in the queue for a later frame.
void ScriptDriver::Pointer(char kind, Vec2 p) {
  RequireForeground();
  Input& in = engine_.Pointer();
  if (kind == 'p') in.QueuePress(p);
  if (kind == 'm') in.QueueMove(p);
  if (kind == 'r') in.QueueRelease(p);
  HeadlessHost(engine_, &damage_).RunFrames(1);
}

// The qualified name reaches the free function; a plain CardPoint would find this member and call
// itself without end.
Vec2 ScriptDriver::CardPoint(const Card& card, bool tapPoint) const { return velmora::CardPoint(card, tapPoint); }

// Reads a target starting at w[at] and moves at past the words it used, so the caller can go on
// from there. In "drag card 12 to stock", at goes from 1 to 3 and then points at "to".
Card& ScriptDriver::TargetCard(const std::vector<std::string>& w, size_t& at) {
  if (at >= w.size()) throw BadLine{"a target is missing: card N, slot S, stock or waste"};
  const std::string& kind = w[at++];
  long long n = 0;
  if (CardKindTakesNumber(kind)) {
    const char* what = kind == "card" ? "a card number" : "a slot number";
    if (at >= w.size()) throw BadLine{kind + " needs " + what};
    n = ParseInteger(w[at++], what);
  }
  const CardLookup found = FindCard(scene_, kind, n);
  // An invalid target ends with status 2, a valid one with no card to give ends with status 1.
  if (found.badLine) throw BadLine{found.error};
  if (!found.card) throw CannotDo{found.error};
  return *found.card;
}

Vec2 ScriptDriver::TargetPoint(const std::vector<std::string>& w, size_t& at, bool tapPoint) {
  return CardPoint(TargetCard(w, at), tapPoint);
}

// A missing button is a matter of the game's present state, not of the line's form, hence
// CannotDo.
Node& ScriptDriver::ClickTarget(const std::string& name) {
  if (Node* n = FindButton(engine_.Root(), name)) return *n;
  throw CannotDo{"no such button: '" + Readable(name) + "' is not a visible, active button"};
}

// Both end points are worked out before the press, so a bad target or usage throws with no touch
// begun. A full drag runs 11 frames: the press, eight steps, one extra move and the release.
void ScriptDriver::Drag(const std::vector<std::string>& w) {
  size_t at = 1;
  Card& card = TargetCard(w, at);
  const Vec2 start = CardPoint(card, true);
  Vec2 end;
  if (at < w.size() && w[at] == "to") {
    ++at;
    end = TargetPoint(w, at, false);
  } else if (at < w.size() && w[at] == "by") {
    if (at + 3 != w.size()) throw BadLine{"usage: drag T by DX DY"};
    const float dx = float(ParseNumber(w[at + 1], "DX"));
    const float dy = float(ParseNumber(w[at + 2], "DY"));
    // The card's centre ends DX DY table units from where it was.
    const Affine parent = card.GetNode().Parent()->LocalToWorld();
    // Subtracting the mapped origin leaves only the parent's scale and rotation. With a parent
    // that scales by 2 and shifts by 100, DX 10 maps to 120, the origin to 100, and the card moves
    // 20.
    const Vec2 origin = parent.Apply({0, 0});
    const Vec2 moved = parent.Apply({dx, dy});
    const Vec2 centre = CardPoint(card, false);
    end = {centre.x + moved.x - origin.x, centre.y + moved.y - origin.y};
    // Marks all words as used, so the shared length check below passes.
    at = w.size();
  } else {
    throw BadLine{"usage: drag T to T2, or drag T by DX DY"};
  }
  if (at != w.size()) throw BadLine{"usage: drag T to T2, or drag T by DX DY"};
  Pointer('p', start);
  for (int i = 1; i <= kDragSteps; ++i) {
    // t runs from 1/8 to 1: a drag from x 100 to 180 moves to 110, 120 and so on up to 180.
    const float t = float(i) / kDragSteps;
    Pointer('m', {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
  }
  // The card follows one notification behind: one more move lands it.
  Pointer('m', end);
  Pointer('r', end);
}

void ScriptDriver::Dump() {
  DumpExtras extras;
  extras.log = device_.TakeLog();
  extras.sounds = audio_.TakeStarted();
  extras.links = device_.TakeLinks();
  // The area of the last tracked frame only, not a sum since the previous dump.
  extras.repainted = damage_.Last().Area();
  if (services_) extras.more = services_->Dump(scene_);
  out_ << DumpState(scene_, engine_, extras) << "\n";
}

void ScriptDriver::Service(const std::vector<std::string>& w) {
  static const char* kUsage = "service ads ok|fail|never, service signin ok|fail, service board N|none, "
                              "service latency S";
  if (w.size() != 3) throw BadLine{std::string("usage: ") + kUsage};
  if (!services_) throw CannotDo{"this run has no scripted services"};
  const std::string& what = w[1];
  const std::string& v = w[2];
  if (what == "ads") {
    if (v == "ok") services_->work.mode = ScriptedWork::Mode::Ok;
    else if (v == "fail") services_->work.mode = ScriptedWork::Mode::Fail;
    else if (v == "never") services_->work.mode = ScriptedWork::Mode::Never;
    else throw BadLine{"usage: service ads ok|fail|never"};
  } else if (what == "signin") {
    if (v != "ok" && v != "fail") throw BadLine{"usage: service signin ok|fail"};
    services_->games.signInSucceeds = v == "ok";
  } else if (what == "board") {
    if (v == "none") {
      // "none" clears the board, which is a different state from a score of 0.
      services_->games.board.reset();
    } else {
      const long long n = ParseInteger(v, "N");
      if (n < 0) throw BadLine{"a board score is 0 or more"};
      services_->games.board = n;
    }
  } else if (what == "latency") {
    const double s = ParseNumber(v, "S");
    if (s < 0) throw BadLine{"latency needs a time of 0 or more"};
    services_->games.latency = s;
  } else {
    throw BadLine{std::string("usage: ") + kUsage};
  }
}

void ScriptDriver::Clock(const std::vector<std::string>& w) {
  Expect(w, 2, "clock HH:MM:SS");
  const std::string& t = w[1];
  auto part = [&](size_t at, int limit) {
    // The length is tested first, which keeps every index below inside the string. For at = 3 the
    // character before it, t[2], must be a colon. "07:05:09" gives 7, 5 and 9.
    if (t.size() != 8 || (at > 0 && t[at - 1] != ':') || !std::isdigit((unsigned char)t[at]) ||
        !std::isdigit((unsigned char)t[at + 1]))
      throw BadLine{"usage: clock HH:MM:SS"};
    const int v = (t[at] - '0') * 10 + (t[at + 1] - '0');
    if (v >= limit) throw BadLine{"'" + t + "' is not a time of day"};
    return v;
  };
  const int h = part(0, 24), m = part(3, 60), s = part(6, 60);
  // Comes after parsing, so a malformed time is a bad line even when the run has no services.
  if (!services_) throw CannotDo{"this run has no scripted services"};
  services_->clock.Set(h, m, s);
}

void ScriptDriver::Execute(const std::vector<std::string>& w) {
  const std::string& cmd = w[0];
  HeadlessHost host(engine_, &damage_);
  if (cmd == "wait") {
    Expect(w, 2, "wait SECONDS");
    const double s = ParseNumber(w[1], "SECONDS");
    if (s < 0) throw BadLine{"wait needs a time of 0 or more"};
    // The clamp keeps a huge time from overflowing the frame count, yet leaves it past the limit:
    // 86401 seconds at 60 frames a second are 5184060 frames, more than 5184000.
    if (HeadlessHost::FramesFor(std::min(s, kMaxRunSeconds + 1.0)) > kMaxRunFrames)
      throw BadLine{"wait runs at most " + std::to_string(int(kMaxRunSeconds)) + " seconds (a day of virtual time)"};
    host.RunSeconds(s);
  } else if (cmd == "frames") {
    Expect(w, 2, "frames N");
    const long long n = ParseInteger(w[1], "N");
    if (n < 0) throw BadLine{"frames needs a count of 0 or more"};
    if (n > kMaxRunFrames)
      throw BadLine{"frames runs at most " + std::to_string(kMaxRunFrames) + " frames (a day of virtual time)"};
    host.RunFrames(int(n));
  } else if (cmd == "screen") {
    Expect(w, 3, "screen W H");
    const long long sw = ParseInteger(w[1], "W"), sh = ParseInteger(w[2], "H");
    // Compared as long long, before the conversion to float could round a huge value.
    if (sw < kMinScreenSide || sh < kMinScreenSide || sw > kMaxScreenSide || sh > kMaxScreenSide)
      throw BadLine{"screen sizes run from " + std::to_string(kMinScreenSide) + " to " +
                    std::to_string(kMaxScreenSide) + " pixels"};
    device_.SetScreen({float(sw), float(sh)});
    // The canvas is laid out again at once, so targets in the next command are resolved against
    // the new size.
    engine_.LayoutCanvas();
  } else if (cmd == "orientation") {
    Expect(w, 2, "orientation O");
    DeviceOrientation o;
    if (!ParseOrientation(w[1], o))
      throw BadLine{"unknown orientation '" + Readable(w[1]) +
                    "': use portrait, portrait-upside-down, landscape-left, landscape-right, face-up, face-down "
                    "or unknown"};
    device_.SetOrientation(o);
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    Expect(w, 3, (cmd + " X Y").c_str());
    const Vec2 p = ScreenToWorld(float(ParseNumber(w[1], "X")), float(ParseNumber(w[2], "Y")));
    // The first letter of the command is the kind that Pointer expects.
    Pointer(cmd[0], p);
  } else if (cmd == "tap") {
    size_t at = 1;
    const Vec2 p = TargetPoint(w, at, true);
    // Extra words are refused before the press, so a bad line leaves no finger down.
    if (at != w.size()) throw BadLine{"usage: tap T"};
    Pointer('p', p);
    Pointer('r', p);
  } else if (cmd == "drag") {
    Drag(w);
  } else if (cmd == "click") {
    Expect(w, 2, "click NAME");
    // The centre is taken once, before the press, so the release lands on the same point even if
    // the button moves in between.
    const Vec2 p = NodeCentre(ClickTarget(w[1]));
    Pointer('p', p);
    Pointer('r', p);
  } else if (cmd == "key") {
    Expect(w, 2, "key NAME");
    Key(w[1]);
  } else if (cmd == "back") {
    Expect(w, 1, "back");
    RequireForeground();
    // The button is held for exactly one frame, as in Key for Escape, and let go before the next
    // command.
    device_.SetBackHeld(true);
    host.RunFrames(1);
    device_.SetBackHeld(false);
  } else if (cmd == "pause" || cmd == "resume") {
    Expect(w, 1, cmd.c_str());
    engine_.ApplicationPause(cmd == "pause");
  } else if (cmd == "set") {
    Expect(w, 3, "set KEY VALUE");
    const long long v = ParseInteger(w[2], "VALUE");
    // Tested before the cast, which would otherwise change the value without notice.
    if (v < INT32_MIN || v > INT32_MAX) throw BadLine{"VALUE must fit in 32 bits"};
    if (!IsStorableKey(w[1])) throw BadLine{"'" + Readable(w[1]) + "' is not a key name: 1 to 64 letters, digits or underscores"};
    engine_.Prefs().SetInt(w[1], int32_t(v));
  } else if (cmd == "service") {
    Service(w);
  } else if (cmd == "clock") {
    Clock(w);
  } else if (cmd == "dump") {
    Expect(w, 1, "dump");
    Dump();
  } else if (cmd == "shot") {
    Expect(w, 2, "shot FILE");
    std::string err;
    // The test of shot_ comes first because calling an empty std::function throws.
    if (!shot_ || !shot_(w[1], err)) throw CannotDo{"cannot write the screenshot " + Readable(w[1]) + ": " + err};
  } else {
    throw BadLine{"unknown command '" + Readable(cmd) + "'"};
  }
}

}  // namespace velmora
