#pragma once
// What may stand at a path a writer is given: files, links, and the kinds it
// must refuse. Each kind is made in a fresh folder beside a "victim" file that
// no write may touch; a snapshot of the folder shows whether anything but the
// target changed.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace velmora::testfiles {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadText(const fs::path& path) {
  std::ostringstream out;
  out << std::ifstream(path, std::ios::binary).rdbuf();
  return out.str();
}

// A fresh folder under the system's temporary one, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-paths-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Every entry under a folder: its kind, inode and (for a link) what it names.
using Snapshot = std::map<std::string, std::tuple<int, ino_t, std::string>>;
inline Snapshot TakeSnapshot(const fs::path& dir) {
  Snapshot shot;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st;
    ::lstat(entry.path().c_str(), &st);
    const std::string link = entry.is_symlink() ? fs::read_symlink(entry.path()).string() : "";
    shot[entry.path().lexically_relative(dir).string()] = {int(st.st_mode & S_IFMT), st.st_ino, link};
  }
  return shot;
}

// Names under dir that look like a writer's temporary file.
inline std::vector<std::string> TemporaryFiles(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos && !entry.is_symlink()) found.push_back(name);
  }
  return found;
}

constexpr const char* kVictimText = "the victim's own text\n";

struct PathKind {
  const char* what;
  // Makes the kind at path inside dir; regular is the text a regular file holds.
  std::function<void(const fs::path& dir, const fs::path& path, const std::string& regular)> make;
  bool usable;           // a writer reads and replaces it
  const char* refusal;   // for the others: a word the writer's one line must hold
};

inline void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  path.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::close(fd);  // the socket file stays
}

// A character device like the system's null device, or (when not allowed to
// make one) a link to the system's own.
inline void MakeNullDevice(const fs::path& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) fs::create_symlink("/dev/null", path);
}

inline std::vector<PathKind> PathKinds() {
  using P = const fs::path&;
  using S = const std::string&;
  return {
      {"nothing", [](P, P, S) {}, true, ""},
      {"a regular file", [](P, P path, S text) { WriteText(path, text); }, true, ""},
      {"nothing, with a link planted at the old temporary name",
       [](P dir, P path, S) { fs::create_symlink(dir / "victim", path.string() + ".tmp"); }, true, ""},
      {"a relative link to a file in another folder",
       [](P dir, P path, S text) {
         fs::create_directory(dir / "real");
         WriteText(dir / "real" / "target", text);
         fs::create_symlink("real/target", path);
       },
       true, ""},
      {"a link to a link to a file",
       [](P dir, P path, S text) {
         WriteText(dir / "target", text);
         fs::create_symlink(dir / "target", dir / "middle");
         fs::create_symlink("middle", path);
       },
       true, ""},
      {"a dangling link",
       [](P dir, P path, S) {
         fs::create_directory(dir / "real");
         fs::create_symlink(dir / "real" / "target", path);
       },
       true, ""},
      {"a directory", [](P, P path, S) { fs::create_directory(path); }, false, "directory"},
      {"a FIFO", [](P, P path, S) { ::mkfifo(path.c_str(), 0600); }, false, "FIFO"},
      {"a device node", [](P, P path, S) { MakeNullDevice(path); }, false, "device"},
      {"a socket", [](P, P path, S) { MakeSocket(path); }, false, "socket"},
      {"a link to a directory",
       [](P dir, P path, S) {
         fs::create_directory(dir / "real");
         fs::create_symlink(dir / "real", path);
       },
       false, "directory"},
      {"a link to a FIFO",
       [](P dir, P path, S) {
         ::mkfifo((dir / "pipe").c_str(), 0600);
         fs::create_symlink("pipe", path);
       },
       false, "FIFO"},
      {"a link to the system's null device", [](P, P path, S) { fs::create_symlink("/dev/null", path); }, false,
       "device"},
      {"a loop of links",
       [](P dir, P path, S) {
         fs::create_symlink("other", path);
         fs::create_symlink(path.filename(), dir / "other");
       },
       false, "links"},
  };
}

// Makes kind at dir/name with the victim beside it; gives the path.
inline fs::path MakeKind(const PathKind& kind, const fs::path& dir, const std::string& name,
                         const std::string& regular) {
  WriteText(dir / "victim", kVictimText);
  const fs::path path = dir / name;
  kind.make(dir, path, regular);
  return path;
}

// While alive, watches for a reader blocked opening the FIFO at path: after a
// few seconds it opens the other end and closes it, so the reader gets an end
// of file instead of hanging the suite. Fired() tells whether it had to.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(fs::path path) : path_(std::move(path)), thread_([this] { Watch(); }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  bool Fired() const {
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    fired_ = true;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }

  fs::path path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace velmora::testfiles
