#include "prefs/FilePrefStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

namespace velmora {
namespace {

constexpr std::string_view kHeader = "# velmora preferences v1";
constexpr std::size_t kMaxFileSize = 1 << 20;  // far above any real file; guards against junk
constexpr std::size_t kMaxKeyLength = 64;

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Closes a descriptor at scope exit.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

struct ReadResult {
  std::optional<std::string> contents;
  std::string error;
};

// Reads the whole file, or gives why not; a file that does not exist gives
// neither contents nor an error.
ReadResult ReadWholeFile(const std::string& path) {
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return {std::nullopt, missing ? "" : std::strerror(errno)};
  }
  std::string contents;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, std::strerror(errno)};
    if (n == 0) return {std::move(contents), ""};
    contents.append(chunk, static_cast<std::size_t>(n));
    if (contents.size() > kMaxFileSize) return {std::nullopt, "file is too large"};
  }
}

bool IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Parses the file text into values; returns the reason it is corrupt, or "".
std::string Parse(std::string_view text, std::map<std::string, int32_t, std::less<>>& values) {
  if (!text.empty() && text.back() != '\n') return "last line has no newline (truncated?)";
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::string where = "line " + std::to_string(++lineNumber) + ": ";
    if (lineNumber == 1) {
      if (line != kHeader) return where + "not the header \"" + std::string(kHeader) + "\"";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return where + "no '='";
    const std::string_view key = line.substr(0, eq);
    const std::string_view number = line.substr(eq + 1);
    if (!IsValidKey(key)) return where + "bad key name";
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) return where + "value out of range";
    if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) {
      return where + "value is not an integer";
    }
    if (!values.try_emplace(std::string(key), value).second) return where + "duplicate key";
  }
  if (lineNumber == 0) return "empty file";
  return "";
}

// Renames from to to unless to exists; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ParentDir(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// mkdir -p with mode 0700 for every directory it creates.
bool MakeDirs(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  if (errno != ENOENT) return false;
  const std::string parent = ParentDir(dir);
  if (parent != dir && !MakeDirs(parent)) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates "<path>.tmp" with data, flushes it and renames it over path, then
// flushes the directory so the rename itself is durable. Returns "" or why not.
std::string ReplaceFile(const std::string& path, std::string_view data) {
  const std::string dir = ParentDir(path);
  if (!MakeDirs(dir)) return ErrnoText("cannot create directory", dir);
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return ErrnoText("cannot create", tmp);
  const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  if (::close(fd) != 0 || !written) {
    if (!written) errno = savedErrno;
    const std::string error = ErrnoText("cannot write", tmp);
    ::unlink(tmp.c_str());
    return error;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string error = ErrnoText("cannot replace", path);
    ::unlink(tmp.c_str());
    return error;
  }
  Fd dirFd{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dirFd.fd < 0 || ::fsync(dirFd.fd) != 0) return ErrnoText("cannot flush directory", dir);
  return "";
}

}  // namespace

FilePrefStore::FilePrefStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
  Load();
}

void FilePrefStore::Load() {
  ReadResult read = ReadWholeFile(path_);
  if (!read.contents) {
    if (!read.error.empty()) SetAside("cannot be read (" + read.error + ")");
    return;
  }
  const std::string reason = Parse(*read.contents, values_);
  if (!reason.empty()) {
    values_.clear();
    SetAside("is corrupt (" + reason + ")");
  }
}

void FilePrefStore::SetAside(const std::string& reason) {
  const std::string stem = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stem;
  for (int attempt = 1; !RenameNoReplace(path_, aside); ++attempt) {
    if (errno != EEXIST || attempt > 1000) {
      if (log_) {
        log_("prefs: " + path_ + " " + reason + "; could not move it aside (" + std::strerror(errno) +
             "); starting from defaults");
      }
      return;
    }
    aside = stem + "-" + std::to_string(attempt);
  }
  if (log_) log_("prefs: " + path_ + " " + reason + "; moved aside to " + aside + "; starting from defaults");
}

int32_t FilePrefStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool FilePrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

bool FilePrefStore::Change(const std::string& key, int32_t value) {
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
  ReportWrite(ReplaceFile(path_, buffer_));
}

void FilePrefStore::ReportWrite(const std::string& error) {
  if (error == lastWriteError_) return;
  lastWriteError_ = error;
  if (!error.empty() && log_) log_("prefs: " + error + "; the game goes on with the values in memory");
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
