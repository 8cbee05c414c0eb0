/*
 * Reads, replaces and creates small files with direct system calls and hands failures back as
 * text. Reading, replacing and clean-up begin with Resolve, which walks symbolic links by hand,
 * and then work on the path it found. Replace fills a temporary file beside the target, flushes
 * it, renames it over the target and flushes the folder, in that order, so that a crash leaves
 * either the old contents or the new. The reason for a failure travels in errno, so it has to be
 * kept or turned into text before the next call can change it.
 */
#include "platform/files/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace velmora::files {
namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 100;

// Reads errno, so call it before any clean-up.
std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Closes a descriptor at scope exit.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// "is a FIFO, not a regular file", or "links to X, which is a FIFO, ..." for a link.
std::string Refusal(const std::string& path, const std::string& at, const std::string& what) {
  if (at == path) return "is " + what;
  return "links to " + at + ", which is " + what;
}

std::string CannotRead() { return std::string("cannot be read (") + std::strerror(errno) + ")"; }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take only part of the data; the loop sends the rest, and repeats a call that a
    // signal interrupted.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes, flushes and closes fd; on failure removes path, keeping errno.
bool FillAndClose(int fd, const std::string& path, std::string_view data) {
  // Flushed before the caller renames the file: otherwise a power loss could leave the target's
  // name on contents that never reached the disk.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  int savedErrno = errno;
  // close runs even after a failed write, but its error counts only when nothing failed before, so
  // the first reason is the one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(path.c_str());
    errno = savedErrno;
  }
  return ok;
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
  // Parents come first: for a missing a/b, a is made before a/b. "." and "/" are their own
  // parents, which ends the recursion.
  if (parent != dir && !MakeDirs(parent)) return false;
  // EEXIST means that another process made it since the stat above.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

uint64_t RandomBits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  // No entropy yet (early boot): the name need only differ from a rival's.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint64_t(::getpid()) << 40) ^ uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20);
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomLength = 8;
constexpr std::string_view kTempChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Whether name is "<file>.tmp-XXXXXXXX", a name CreateTemp gives.
bool IsTempName(std::string_view name, std::string_view file) {
  // For the file "prefs" this asks for 5 + 5 + 8 = 18 characters. The substr calls below rely on
  // it to stay in range.
  if (name.size() != file.size() + kTempMark.size() + kTempRandomLength) return false;
  if (!name.starts_with(file) || name.substr(file.size(), kTempMark.size()) != kTempMark) return false;
  return name.substr(file.size() + kTempMark.size()).find_first_not_of(kTempChars) == std::string_view::npos;
}

// Opens a new file "<target>.tmp-XXXXXXXX" that nobody else can have opened.
int CreateTemp(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    uint64_t bits = RandomBits();
    name = target + std::string(kTempMark);
    // Writes bits in base 62, lowest digit first: 63 would give "bb" and then six times "a". Eight
    // digits use less than 48 of the 64 bits.
    for (std::size_t i = 0; i < kTempRandomLength; ++i, bits /= kTempChars.size()) name += kTempChars[bits % kTempChars.size()];
    // O_EXCL fails when anything has this name, even a dangling link. Only that failure is worth
    // another random name; others go back to the caller with errno set.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& path, double maxAgeSeconds) {
  const Target target = Resolve(path);
  if (!target.error.empty()) return 0;
  const std::string dir = ParentDir(target.path);
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
  // as the file name.
  const std::string file = target.path.substr(target.path.find_last_of('/') + 1);
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  int removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsTempName(entry->d_name, file)) continue;
    const std::string name = dir + "/" + entry->d_name;
    struct stat st;
    // lstat looks at the entry itself, so a link that happens to have such a name is left alone.
    if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A recent file may belong to a writer that has not renamed it yet. A modification time in the
    // future gives a negative age, which keeps the file for any limit of 0 or more.
    if (double(now.tv_sec - st.st_mtim.tv_sec) < maxAgeSeconds) continue;
    if (::unlink(name.c_str()) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

std::string ParentDir(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Target Resolve(const std::string& path) {
  std::string at = path;
  // The bound is inclusive because 40 links need a 41st pass to look at what the last one leads
  // to.
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
      // A missing folder on the way is made (or fails) when the file is written.
      if (errno == ENOENT || errno == ENOTDIR) return {at, false, ""};
      return {at, false, Refusal(path, at, std::string("not reachable (") + std::strerror(errno) + ")")};
    }
    if (S_ISREG(st.st_mode)) return {at, true, ""};
    if (!S_ISLNK(st.st_mode)) return {at, true, Refusal(path, at, std::string(KindName(st.st_mode)) + ", not a regular file")};
    char link[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
    // readlink cuts a long target short without an error, so a completely filled buffer may hold
    // only part of it and is refused.
    if (n < 0 || n == static_cast<ssize_t>(sizeof link)) {
      return {at, false, Refusal(path, at, "a link that cannot be read")};
    }
    const std::string next(link, static_cast<std::size_t>(n));
    // A relative target counts from the link's own folder: /a/b naming c/d leads to /a/c/d.
    at = next[0] == '/' ? next : ParentDir(at) + "/" + next;
  }
  return {path, false, "is a chain of more than " + std::to_string(kMaxLinkHops) + " symbolic links"};
}

ReadResult ReadRegular(const std::string& path, std::size_t maxSize) {
  const Target target = Resolve(path);
  if (!target.error.empty()) return {std::nullopt, target.error};
  if (!target.exists) return {};
  // Without blocking and without following a link swapped in since: what is
  // opened is checked before a byte is read.
  Fd file{::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
  if (file.fd < 0) {
    // The file went away after Resolve saw it, which counts as missing and not as an error.
    if (errno == ENOENT) return {};
    return {std::nullopt, CannotRead()};
  }
  struct stat st;
  // Asks about the open descriptor, since the path may name something else by now.
  if (::fstat(file.fd, &st) != 0) return {std::nullopt, CannotRead()};
  if (!S_ISREG(st.st_mode)) return {std::nullopt, Refusal(path, target.path, std::string(KindName(st.st_mode)) + ", not a regular file")};
  std::string contents;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, CannotRead()};
    if (n == 0) return {std::move(contents), ""};
    contents.append(chunk, static_cast<std::size_t>(n));
    // Counted while reading, because the file may grow after any size check. Exactly maxSize bytes
    // still pass; with a limit of 10000, full chunks reach 12288 at the third and end the read.
    if (contents.size() > maxSize) return {std::nullopt, "is larger than " + std::to_string(maxSize) + " bytes", true};
  }
}

std::string Replace(const std::string& path, std::string_view data, bool createFolders) {
  const Target target = Resolve(path);
  if (!target.error.empty()) return path + " " + target.error;
  const std::string dir = ParentDir(target.path);
  if (createFolders && !MakeDirs(dir)) return ErrnoText("cannot create directory", dir);
  std::string temp;
  // Made in the target's folder because rename works only within one file system. The target takes
  // on this file's mode, which is at most 0600.
  const int fd = CreateTemp(target.path, temp);
  if (fd < 0) return ErrnoText("cannot create a temporary file beside", target.path);
  if (!FillAndClose(fd, temp, data)) return ErrnoText("cannot write", temp);
  if (::rename(temp.c_str(), target.path.c_str()) != 0) {
    // The text is made first, as unlink may overwrite errno.
    const std::string error = ErrnoText("cannot replace", target.path);
    ::unlink(temp.c_str());
    return error;
  }
  // The rename is a change to the folder, and it is sure to outlast a crash only once the folder
  // is flushed too.
  Fd dirFd{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dirFd.fd < 0 || ::fsync(dirFd.fd) != 0) return ErrnoText("cannot flush directory", dir);
  return "";
}

std::string CreateNew(const std::string& path, std::string_view data, bool* exists) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Taken before any other call can change errno.
  if (exists) *exists = fd < 0 && errno == EEXIST;
  if (fd < 0) return ErrnoText("cannot create", path);
  if (!FillAndClose(fd, path, data)) return ErrnoText("cannot write", path);
  return "";
}

std::string CopyAside(const std::string& path, std::string_view contents, std::string& error) {
  const std::string stem =
      Resolve(path).path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stem;
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    bool exists = false;
    error = CreateNew(aside, contents, &exists);
    if (error.empty()) return aside;
    // Only a name already taken is worth another try: first the stem, then "-1" up to "-999" after
    // it. Any other failure ends the search with error set.
    if (!exists) return "";
    aside = stem + "-" + std::to_string(attempt);
  }
  return "";
}

}  // namespace velmora::files
