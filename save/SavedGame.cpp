/*
 * Turns a game in progress into lines of text and back. Writing puts out a header with the
 * version, named lines of whole numbers, two lines for each undo step and a closing line. Reading
 * works in stages: header and version, splitting into named number lists, storing them by name
 * with length checks, then a check of the game as a whole. The first stage that fails sets the
 * reason and gives no game, so a caller never gets a half-read one. The line names are spelled out
 * in both the writer and the reader, so a change to one needs the same change in the other.
 */
#include "save/SavedGame.h"

#include <charconv>
#include <map>
#include <set>

namespace velmora {

namespace {

constexpr std::string_view kHeader = "velmora saved game ";
// More snapshots than any game makes (each needs a move); guards against junk.
constexpr size_t kMaxSnapshots = 100000;

// An empty list gives the bare name and a newline, which Split reads back as a name with no
// numbers. The longest 32-bit int, -2147483648, takes 11 characters, so the buffer has room and
// the error code of to_chars is not looked at.
void Line(std::string& out, std::string_view name, const int* values, size_t n) {
  out.append(name);
  for (size_t i = 0; i < n; ++i) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, values[i]).ptr;
    out.append(1, ' ').append(buf, end);
  }
  out.append(1, '\n');
}

template <typename C>
void Line(std::string& out, std::string_view name, const C& values) {
  Line(out, name, values.data(), values.size());
}

// The single value is written as a list of one, through the address of the parameter, which lives
// until the call returns.
void Line(std::string& out, std::string_view name, int value) { Line(out, name, &value, 1); }

// Kept in text order and with repeats, since undo lines occur many times and pair up by their
// position.
struct Fields {
  std::vector<std::pair<std::string, std::vector<int>>> lines;
};

// Splits the text into named lines of numbers; false with why on anything else.
bool Split(std::string_view text, Fields& f, std::string& why) {
  size_t at = 0;
  int number = 0;
  bool ended = false;
  while (at < text.size()) {
    const size_t nl = text.find('\n', at);
    // Every line needs its newline, "end" included, so a text that lost only its last character is
    // refused too.
    if (nl == std::string_view::npos) {
      why = "the last line is cut short";
      return false;
    }
    const std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    ++number;
    if (number == 1) continue;  // the header, checked by the caller
    if (ended) {
      why = "there is text after its end";
      return false;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    // With no space in the line, substr takes the whole of it as the name and the loop below does
    // not run. An empty line becomes an entry with an empty name, which ParseSavedGame refuses as
    // unknown.
    const size_t space = line.find(' ');
    std::pair<std::string, std::vector<int>> entry{std::string(line.substr(0, space)), {}};
    for (size_t p = space; p != std::string_view::npos && p < line.size();) {
      const size_t next = line.find(' ', p + 1);
      // Here p stands on the space before the word. In "top 12" p is 3 and there is no next space,
      // so the word is the 6 - 3 - 1 = 2 characters from 4 on, "12". A doubled or trailing space
      // gives an empty word, which is refused.
      const std::string_view word = line.substr(p + 1, (next == std::string_view::npos ? line.size() : next) - p - 1);
      int v = 0;
      const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
      // from_chars stops quietly at the first character that doesn't fit, so "12x" is caught only
      // by comparing end with the word's end. A number too large for an int is caught by ec.
      if (ec != std::errc() || end != word.data() + word.size() || word.empty()) {
        why = "line " + std::to_string(number) + " holds '" + std::string(word) + "', not a whole number";
        return false;
      }
      entry.second.push_back(v);
      p = next;
    }
    f.lines.push_back(std::move(entry));
  }
  if (!ended) {
    why = "it has no end line (it is cut short)";
    return false;
  }
  return true;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Whether the parsed game is one the table can show: a whole deck dealt, each
// card in at most one place, counters within their lists.
bool Consistent(const SavedGame& g, std::string& why) {
  // The set drops repeats. Equal sizes, a smallest card of 0 and a largest of kDeckSize - 1
  // together leave only a full deck in some order. The size test stands first, so the set is not
  // empty when its ends are read.
  std::set<int> deck(g.deal.begin(), g.deal.end());
  if (g.deal.size() != size_t(rules::kDeckSize) || deck.size() != g.deal.size() || *deck.begin() != 0 ||
      *deck.rbegin() != rules::kDeckSize - 1) {
    why = "its deal is not the 52 cards once each";
    return false;
  }
  // Shared by the pyramid and the list below, so a card found in both is refused. A slot must name
  // a card of its own even when its empty flag is 1.
  std::set<int> placed;
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    if (!InRange(g.table.slotEmpty[size_t(s)], 0, 1) || !InRange(g.table.slotCard[size_t(s)], 0, 51) ||
        !placed.insert(g.table.slotCard[size_t(s)]).second) {
      why = "pyramid slot " + std::to_string(s) + " is not a card of its own";
      return false;
    }
  }
  for (int c : g.table.list)
    if (!InRange(c, 0, 51) || !placed.insert(c).second) {
      why = "the stock and waste repeat a card or hold one of the pyramid's";
      return false;
    }
  // A top of -1 is allowed, and is the only value that passes with an empty list. The size is cast
  // to int before the subtraction, as an unsigned 0 - 1 would wrap.
  if (!InRange(g.table.top, -1, int(g.table.list.size()) - 1)) {
    why = "the waste's top lies outside the stock and waste";
    return false;
  }
  for (int r : g.table.rowCleared)
    if (!InRange(r, 0, 1)) {
      why = "a row flag is neither 0 nor 1";
      return false;
    }
  if (g.table.score < 0 || g.table.moves < 0 || g.clock < 0 || g.shuffles < 0 || g.gifts < 0) {
    why = "a count is below zero";
    return false;
  }
  for (const SavedSnapshot& s : g.undo) {
    for (int e : s.empty)
      if (!InRange(e, 0, 1)) {
        why = "an undo step's slot flag is neither 0 nor 1";
        return false;
      }
    for (int p : s.list)
      if (!InRange(p, 0, 51)) {
        why = "an undo step names a card outside the deal";
        return false;
      }
  }
  return true;
}

}  // namespace

std::string SerializeSavedGame(const SavedGame& g) {
  std::string out(kHeader);
  out += std::to_string(SavedGame::kVersion) + "\n";
  Line(out, "deal", g.deal);
  Line(out, "slots", g.table.slotCard);
  Line(out, "empty", g.table.slotEmpty);
  Line(out, "list", g.table.list);
  Line(out, "top", g.table.top);
  Line(out, "rows", g.table.rowCleared);
  Line(out, "score", g.table.score);
  Line(out, "moves", g.table.moves);
  Line(out, "clock", g.clock);
  Line(out, "level", g.level);
  Line(out, "runscore", g.runScore);
  Line(out, "shuffles", g.shuffles);
  Line(out, "gifts", g.gifts);
  // The order of the steps is the order of the undo list. The reader takes the other lines in any
  // order, but each "undoempty" must have its "undolist" right after it.
  for (const SavedSnapshot& s : g.undo) {
    Line(out, "undoempty", s.empty);
    Line(out, "undolist", s.list);
  }
  out += "end\n";
  return out;
}

std::optional<SavedGame> ParseSavedGame(std::string_view text, std::string& why) {
  if (text.substr(0, kHeader.size()) != kHeader) {
    why = "it is not a saved game";
    return std::nullopt;
  }
  // The header text holds no newline, so the first one found lies at or after its end. With none
  // at all the length is huge and substr takes the rest; such a text fails later in Split.
  const std::string_view version = text.substr(kHeader.size(), text.find('\n') - kHeader.size());
  if (version != std::to_string(SavedGame::kVersion)) {
    why = "it is from another version (" + std::string(version.substr(0, 20)) + ")";
    return std::nullopt;
  }
  Fields f;
  if (!Split(text, f, why)) return std::nullopt;

  SavedGame g;
  std::map<std::string, int> seen;
  auto one = [&](const std::vector<int>& v, int& out, const std::string& name) {
    // The comma sets the reason and then returns false.
    if (v.size() != 1) return why = name + " needs one number", false;
    out = v[0];
    return true;
  };
  auto array = [&](const std::vector<int>& v, auto& out, const std::string& name) {
    if (v.size() != out.size()) return why = name + " needs " + std::to_string(out.size()) + " numbers", false;
    std::copy(v.begin(), v.end(), out.begin());
    return true;
  };
  for (size_t i = 0; i < f.lines.size(); ++i) {
    const auto& [name, v] = f.lines[i];
    bool ok = true;
    if (name == "undoempty") {
      // The test for a following line comes first, as the next one reads it. An "undolist" without
      // its "undoempty" ends up among the unknown lines.
      if (i + 1 >= f.lines.size() || f.lines[i + 1].first != "undolist" || g.undo.size() >= kMaxSnapshots) {
        why = "an undo step is cut short";
        return std::nullopt;
      }
      SavedSnapshot s;
      ok = array(v, s.empty, name);
      // Stepping i here uses up the "undolist" line, so the loop does not meet it again.
      s.list = f.lines[++i].second;
      g.undo.push_back(std::move(s));
      if (!ok) return std::nullopt;
      continue;
    }
    if (++seen[name] > 1) {
      why = "it names " + name + " twice";
      return std::nullopt;
    }
    // The deal and the list are taken at any length here; Consistent then checks their size and
    // cards.
    if (name == "deal")
      g.deal = v;
    else if (name == "slots")
      ok = array(v, g.table.slotCard, name);
    else if (name == "empty")
      ok = array(v, g.table.slotEmpty, name);
    else if (name == "list")
      g.table.list = v;
    else if (name == "top")
      ok = one(v, g.table.top, name);
    else if (name == "rows")
      ok = array(v, g.table.rowCleared, name);
    else if (name == "score")
      ok = one(v, g.table.score, name);
    else if (name == "moves")
      ok = one(v, g.table.moves, name);
    else if (name == "clock")
      ok = one(v, g.clock, name);
    else if (name == "level")
      ok = one(v, g.level, name);
    else if (name == "runscore")
      ok = one(v, g.runScore, name);
    else if (name == "shuffles")
      ok = one(v, g.shuffles, name);
    else if (name == "gifts")
      ok = one(v, g.gifts, name);
    else {
      why = "it has an unknown line '" + name.substr(0, 40) + "'";
      return std::nullopt;
    }
    if (!ok) return std::nullopt;
  }
  // The level, runscore, shuffles and gifts lines may be absent: those fields then keep the
  // defaults of SavedGame, which are 1, 0, 3 and 3.
  for (const char* needed : {"deal", "slots", "empty", "list", "top", "rows", "score", "moves", "clock"})
    if (!seen.count(needed)) {
      why = std::string("it has no ") + needed + " line";
      return std::nullopt;
    }
  if (!Consistent(g, why)) return std::nullopt;
  return g;
}

}  // namespace velmora
