#include "prefs/FilePrefStore.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/files/SafeFile.h"

namespace velmora {
namespace {

constexpr std::string_view kHeader = "# velmora preferences v1";
constexpr std::size_t kMaxFileSize = 1 << 20;  // far above any real file; guards against junk
constexpr std::size_t kLinesNamed = 5;         // dropped lines named in the log; the rest are counted
// A writer's temporary file lives for milliseconds; one this old lost its writer.
constexpr double kStaleTemporarySeconds = 60;

using Values = std::map<std::string, int32_t, std::less<>>;

struct Dropped {
  int line;
  std::string why;
};

// Reads one "key=value" line into values; returns why it cannot, or "".
std::string ParseLine(std::string_view line, Values& values) {
  if (line.empty()) return "a blank line";
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return "no '='";
  const std::string_view key = line.substr(0, eq);
  const std::string_view number = line.substr(eq + 1);
  if (!IsStorableKey(key)) return "the key is not 1 to 64 letters, digits or underscores";
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) return "the value is out of range";
  if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) {
    return "the value is not an integer";
  }
  if (!values.try_emplace(std::string(key), value).second) return "a second value for a key (the first is kept)";
  return "";
}

// Reads every line it can into values; returns the lines it could not take.
// Lines may end in CRLF; an empty file is an empty store.
std::vector<Dropped> Parse(std::string_view text, Values& values) {
  std::vector<Dropped> dropped;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (end == std::string_view::npos) {
      // Every line the store writes ends in a newline: this one may be cut short.
      dropped.push_back({number, "no newline at its end (cut short?)"});
      break;
    }
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1 && line == kHeader) continue;
    std::string why = ParseLine(line, values);
    if (number == 1) why = why.empty() ? "not the header (its value is kept)" : "not the header";
    if (!why.empty()) dropped.push_back({number, std::move(why)});
  }
  return dropped;
}

// "line 3 (no '='), line 9 (...) and 4 more lines".
std::string DescribeDropped(const std::vector<Dropped>& dropped) {
  std::string text;
  for (std::size_t i = 0; i < dropped.size() && i < kLinesNamed; ++i) {
    if (i > 0) text += ", ";
    const Dropped& d = dropped[i];
    text += "line " + std::to_string(d.line) + " (" + d.why + ")";
  }
  if (dropped.size() > kLinesNamed) text += " and " + std::to_string(dropped.size() - kLinesNamed) + " more lines";
  return text;
}

}  // namespace

FilePrefStore::FilePrefStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
  Load();
}

void FilePrefStore::Load() {
  files::RemoveStaleTemporaries(path_, kStaleTemporarySeconds);
  files::ReadResult read = files::ReadRegular(path_, kMaxFileSize);
  if (!read.contents) {
    if (!read.error.empty()) KeepInMemory(read.error);
    return;
  }
  const std::vector<Dropped> dropped = Parse(*read.contents, values_);
  if (dropped.empty()) return;
  const std::string problems = "has lines that cannot be read: " + DescribeDropped(dropped);
  std::string error;
  const std::string copy = CopyAside(*read.contents, error);
  if (copy.empty()) {
    // Rewriting the file now would lose the lines dropped: leave it alone.
    KeepInMemory(problems + "; no copy of it could be made (" + error + ")");
    return;
  }
  const std::size_t kept = values_.size();
  Log(path_ + " " + problems + "; " + std::to_string(kept) + (kept == 1 ? " other value is" : " other values are") +
      " kept and the original is copied to " + copy);
  WriteFile();
}

std::string FilePrefStore::CopyAside(std::string_view contents, std::string& error) const {
  return files::CopyAside(path_, contents, error);
}

void FilePrefStore::KeepInMemory(const std::string& reason) {
  memoryOnly_ = true;
  Log(path_ + " " + reason + "; it is left as it is and the game keeps its values in memory only");
}

void FilePrefStore::Log(const std::string& line) const {
  if (log_) log_("prefs: " + line);
}

int32_t FilePrefStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool FilePrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

bool FilePrefStore::Change(const std::string& key, int32_t value) {
  if (!IsStorableKey(key)) {
    // The loader would drop such a line, and with it the value.
    Log("a key of " + std::to_string(key.size()) +
        " characters that are not all letters, digits or underscores (or more than 64) is not stored");
    return false;
  }
  const auto [it, inserted] = values_.try_emplace(key, value);
  if (inserted) return true;
  if (it->second == value) return false;
  it->second = value;
  return true;
}

void FilePrefStore::SetInt(const std::string& key, int32_t value) {
  if (Change(key, value)) WriteFile();
}

void FilePrefStore::SetIntLater(const std::string& key, int32_t value) {
  if (Change(key, value)) unwritten_ = true;
}

void FilePrefStore::Flush() {
  if (unwritten_) WriteFile();
}

FilePrefStore::~FilePrefStore() { Flush(); }

std::vector<std::pair<std::string, int32_t>> FilePrefStore::Entries() const {
  return {values_.begin(), values_.end()};
}

void FilePrefStore::WriteFile() {
  if (memoryOnly_) return;
  buffer_.assign(kHeader);
  buffer_ += '\n';
  for (const auto& [key, value] : values_) {
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, value).ptr;
    buffer_.append(key).append(1, '=').append(number, end).append(1, '\n');
  }
  // The file now holds every value, those kept for later too (a failed write
  // is not retried before the next change).
  unwritten_ = false;
  ReportWrite(files::Replace(path_, buffer_, true));
}

void FilePrefStore::ReportWrite(const std::string& error) {
  if (error == lastWriteError_) return;
  lastWriteError_ = error;
  if (!error.empty()) Log(error + "; the game goes on with the values in memory");
}

std::string FilePrefStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/velmora/prefs.txt";
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
    home = env;
  } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  }
  return home + "/.local/share/velmora/prefs.txt";
}

}  // namespace velmora
