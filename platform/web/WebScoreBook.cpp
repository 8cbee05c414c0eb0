/*
 * Keeps one player's scores as value, time and board, stored as text and ranked here without a
 * server. Authenticate must come first: it loads the text and opens the book, and until then
 * reports fail and queries give no success. Each report appends an entry, prunes the old ones and
 * rewrites the whole text; each query takes the best entry within its time window. Times are UTC
 * seconds, turned to local days only to find where a window starts.
 */
#include "platform/web/WebScoreBook.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <string_view>

#include "platform/Services.h"
#include "platform/web/JsImports.h"
#include "platform/web/WebStorage.h"

namespace velmora {

namespace {

constexpr std::string_view kHeader = "# velmora scores v1";
constexpr int kDefaultRange = 25;
constexpr int64_t kDay = 86400;
constexpr int64_t kKeptSeconds = 8 * kDay;  // a week and a day: this week's window always holds

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Seconds east of UTC of the page's local time.
int64_t LocalOffset() { return std::llround(velmora_js_local_seconds_steady() - double(Now())); }

bool Integer(std::string_view s, int64_t& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Rounds down where plain division rounds towards zero: second -1 belongs to day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

WebScoreBook::WebScoreBook(const ServiceScreens& screens, Log log) : screens_(screens), log_(std::move(log)) {}

int64_t WebScoreBook::ScopeStart(TimeScope scope, int64_t now, int64_t offset) {
  if (scope == TimeScope::AllTime) return INT64_MIN;
  // The local day number: now 100000 with offset 3600 gives day 1, which starts at 86400 - 3600 =
  // 82800 UTC.
  int64_t day = FloorDiv(now + offset, kDay);
  // The epoch's first day was a Thursday: Monday is three days before.
  if (scope == TimeScope::Week) day -= (day % 7 + 7 + 3) % 7;
  return day * kDay - offset;
}

// "<value> <time> <board>" lines under the header.
void WebScoreBook::Load() {
  const std::optional<std::string> text = webstorage::Read(kKey);
  if (!text) return;
  std::string_view rest = *text;
  int number = 0, dropped = 0;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    if (++number == 1 && line == kHeader) continue;
    // The first two spaces split the line and the board is all that follows, so "120 1700 weekly
    // top" has the board "weekly top".
    const size_t a = line.find(' '), b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    Entry e;
    if (b != std::string_view::npos && b + 1 < line.size() && Integer(line.substr(0, a), e.value) &&
        Integer(line.substr(a + 1, b - a - 1), e.at)) {
      e.board.assign(line.substr(b + 1));
      entries_.push_back(std::move(e));
    } else if (!line.empty() || number == 1) {
      ++dropped;
    }
  }
  if (!dropped) return;
  const std::string copy = webstorage::SetAside(kKey, *text);
  memoryOnly_ = copy.empty();
  if (log_)
    log_("The stored scores could not all be read: " + std::to_string(dropped) + " line(s) are not scores; " +
         std::to_string(entries_.size()) + " kept" +
         (memoryOnly_ ? ", and no copy of the original could be kept, so it is left as it is"
                      : ", and the original is copied to localStorage as \"" + copy + "\""));
  Store();
}

std::string WebScoreBook::Text() const {
  std::string out(kHeader);
  out += '\n';
  for (const Entry& e : entries_) out += std::to_string(e.value) + " " + std::to_string(e.at) + " " + e.board + "\n";
  return out;
}

bool WebScoreBook::Store() {
  // A report then gives false, even though its score stays in entries_ for this session's queries.
  if (memoryOnly_) return false;
  const bool ok = webstorage::Write(kKey, Text());
  if (!ok && !writeFailed_ && log_)
    log_("The browser refuses to store the scores (its storage is full or off); they are kept until the page closes");
  writeFailed_ = !ok;
  return ok;
}

// Drops what no window needs any more: all but each board's best among the old.
void WebScoreBook::Prune(int64_t now) {
  std::vector<Entry> kept;
  for (const Entry& e : entries_) {
    if (e.at >= now - kKeptSeconds) {
      kept.push_back(e);
      continue;
    }
    // Old entries compete with recent ones too: with old 50 and 80 and a recent 70, 80 and 70
    // stay. Time, then place in the vector, settles ties, so at most one old entry per board is
    // left.
    bool better = false;  // another entry of the board beats it, or equals it earlier
    for (const Entry& o : entries_)
      better = better || (&o != &e && o.board == e.board &&
                          (o.value > e.value || (o.value == e.value && (o.at < e.at || (o.at == e.at && &o < &e)))));
    if (!better) kept.push_back(e);
  }
  entries_ = std::move(kept);
}

void WebScoreBook::Authenticate(std::function<void(bool)> done) {
  // Load appends to entries_, so a second call must not run it again.
  if (!open_) {
    Load();
    open_ = true;
  }
  if (done) done(true);
}

void WebScoreBook::ShowLeaderboardUI() {
  if (open_ && screens_.showLeaderboard) screens_.showLeaderboard();
}

void WebScoreBook::ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) {
  bool ok = false;
  if (open_) {
    const int64_t now = Now();
    entries_.push_back({id, score, now});
    Prune(now);
    ok = Store();
  }
  if (done) done(ok);
}

ScoreQueryResult WebScoreBook::Query(const ScoreQuery& q) const {
  ScoreQueryResult r;
  if (!open_) return r;
  const int64_t from = ScopeStart(q.timeScope, Now(), LocalOffset());
  const Entry* best = nullptr;
  int64_t first = INT64_MAX;
  for (const Entry& e : entries_) {
    if (e.board != q.id || e.at < from) continue;
    if (!best || e.value > best->value) best = &e;
    first = std::min(first, e.at);
  }
  r.success = true;
  r.scores.emplace();
  // No score in the window is still a success, with an empty list and no local score; a closed
  // book leaves the list unset.
  if (!best) return r;
  const LeaderboardScore mine{kPlayer, kPlayer, best->value, 1, first};
  r.localUserScore = mine;
  // The one player is first: in the range when it starts there.
  const int count = q.scoreCount > 0 ? q.scoreCount : kDefaultRange;
  // fromRank counts only with a positive scoreCount: rank 2 with count 10 gives an empty list but
  // still localUserScore, while count 0 starts at rank 1 whatever fromRank says.
  const int start = q.fromRank > 0 && q.scoreCount > 0 ? q.fromRank : 1;
  if (start <= 1 && count > 0) r.scores->push_back(mine);
  return r;
}

void WebScoreBook::LoadScores(const std::string& id, ScoresCallback done) {
  ScoreQuery q;
  q.id = id;
  const ScoreQueryResult r = Query(q);
  if (done) done(r.scores);
}

void WebScoreBook::LoadScores(const ScoreQuery& query, QueryCallback done) {
  const ScoreQueryResult r = Query(query);
  if (done) done(r);
}

}  // namespace velmora
