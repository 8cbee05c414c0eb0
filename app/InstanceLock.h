#pragma once
// One game to a preference file: each copy writes the whole file from its own
// memory, so a second copy on the same file would undo the first's changes.
// The lock is an exclusive advisory lock on a file beside the preferences
// ("prefs.txt.lock"), held while the game runs and let go by the system when
// the process ends, however it ends.

#include <string>

namespace velmora {

class InstanceLock {
 public:
  enum class Outcome {
    Taken,          // this process holds the lock
    HeldElsewhere,  // another copy of the game holds it
    Unavailable,    // the lock file cannot be made (a read-only folder): nothing to guard with
  };

  // Tries once, without waiting. `message` says what happened unless Taken.
  InstanceLock(const std::string& prefsPath, std::string& message);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  Outcome Result() const { return outcome_; }
  static std::string LockPathFor(const std::string& prefsPath) { return prefsPath + ".lock"; }

 private:
  int fd_ = -1;
  Outcome outcome_ = Outcome::Unavailable;
};

}  // namespace velmora
