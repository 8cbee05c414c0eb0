/*
 * Holds integer preferences in a map read once from the stored text, and hands the whole text to
 * the write callback on each real change. Reading is forgiving: a bad line costs only itself, but
 * it or a missing header has the original copied aside before anything is overwritten. Without a
 * copy, memoryOnly_ mutes writing for the store's lifetime.
 */
#include "platform/web/WebPrefStore.h"

#include <charconv>
#include <string_view>

namespace velmora {

namespace {

constexpr std::string_view kHeader = "# velmora preferences v1";

// The value of a "key=value" line, or false.
bool ParseLine(std::string_view line, std::string& key, int32_t& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key.assign(line.substr(0, eq));
  if (!IsStorableKey(key)) return false;
  const std::string_view v = line.substr(eq + 1);
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // The number must fill the rest of the line and fit 32 bits: "a=12x", "a=" and "a=1=2" all fail.
  return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

}  // namespace

WebPrefStore::WebPrefStore(const std::string& text, WriteFn write, LogFn log, AsideFn aside)
    : write_(std::move(write)), log_(std::move(log)), aside_(std::move(aside)) {
  // Runs once the callbacks are in place, as a damaged text makes Load call them.
  Load(text);
}

void WebPrefStore::Load(const std::string& text) {
  if (text.empty()) return;
  std::string_view rest = text;
  int number = 0, dropped = 0, firstBad = 0;
  bool headerSeen = false;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    ++number;
    if (number == 1 && line == kHeader) {
      headerSeen = true;
      continue;
    }
    std::string key;
    int32_t value = 0;
    if (line.empty()) continue;
    if (ParseLine(line, key, value)) {
      // A key given twice keeps its last value.
      values_[key] = value;
    } else {
      ++dropped;
      if (!firstBad) firstBad = number;
    }
  }
  if (!headerSeen || dropped) {
    std::string what = !headerSeen ? "it does not start with \"" + std::string(kHeader) + "\"" : "";
    if (dropped) {
      if (!what.empty()) what += ", and ";
      what +=
          std::to_string(dropped) + " line(s) are not key=value (the first is line " + std::to_string(firstBad) + ")";
    }
    // Comes before Write, which would replace the only original; a missing callback counts as no
    // copy.
    const std::string copy = aside_ ? aside_(text) : "";
    memoryOnly_ = copy.empty();
    log_("The stored preferences could not all be read: " + what + "; " +
         (values_.empty() ? "starting from the defaults" : "the readable values are kept") +
         (memoryOnly_ ? "; no copy of them could be kept, so they are left as they are and the game keeps its "
                        "values in memory only"
                      : "; the original is copied to localStorage as \"" + copy + "\""));
    Write();
  }
}

int32_t WebPrefStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool WebPrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void WebPrefStore::SetInt(const std::string& key, int32_t value) {
  if (!IsStorableKey(key)) {
    log_("Refused to store a preference under the key \"" + key + "\"");
    return;
  }
  const auto it = values_.find(key);
  // An unchanged value costs no write; a new key is written even when its value equals a caller's
  // default.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Write();
}

void WebPrefStore::Write() const {
  if (write_ && !memoryOnly_) write_(Text());
}

std::vector<std::pair<std::string, int32_t>> WebPrefStore::Entries() const { return {values_.begin(), values_.end()}; }

std::string WebPrefStore::Text() const {
  std::string out(kHeader);
  out += '\n';
  // The map's key order makes the same values give the same text.
  for (const auto& [k, v] : values_) out += k + "=" + std::to_string(v) + "\n";
  return out;
}

}  // namespace velmora
