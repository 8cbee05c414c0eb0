/*
 * Tries once for an exclusive flock on a file beside the preferences and keeps its descriptor open
 * for the object's life, since closing it lets the lock go. The outcome starts as Unavailable, so
 * the failure paths only have to set a message.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace velmora {

InstanceLock::InstanceLock(const std::string& prefsPath, std::string& message) {
  const std::string path = LockPathFor(prefsPath);
  // The preference store makes its folder too; the lock comes first.
  std::error_code ignored;
  // A bare file name has an empty parent and needs no folder. A failure to make one shows up in
  // the open below.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  // Close-on-exec: a browser started for a link must not keep the lock.
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    message = "cannot make the lock file " + path + " (" + std::strerror(errno) +
              "): another copy of the game on the same preferences would not be noticed";
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    outcome_ = Outcome::Taken;
    return;
  }
  // Saved first, because close may overwrite errno.
  const int why = errno;
  close(fd_);
  fd_ = -1;
  if (why == EWOULDBLOCK) {
    outcome_ = Outcome::HeldElsewhere;
    message = "another copy of the game is already running on " + prefsPath +
              "; only one may use a preference file at a time";
  } else {
    message = "cannot lock " + path + " (" + std::strerror(why) +
              "): another copy of the game on the same preferences would not be noticed";
  }
}

// The file itself stays: if it were deleted, two copies could each lock a different file of the
// same name.
InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace velmora
