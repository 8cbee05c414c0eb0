#pragma once
// Starting the real game binary and the X tools from a test: run to the end
// with the output captured, or start and keep as a child that is ended when
// dropped. Also a scratch directory and whole-file helpers.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::apptest {

struct ProcessResult {
  int status = -1;  // the exit code, or 128 + the signal that ended it
  std::string out;
  std::string err;
  bool timedOut = false;
};

// Runs argv[0] (a path, or a name looked up in PATH) with the extra
// environment entries ("NAME=value") added, and waits at most timeoutSeconds.
ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds = 60,
                         const std::vector<std::string>& env = {});

// The game binary under test, with these arguments.
ProcessResult RunVelmora(const std::vector<std::string>& args, double timeoutSeconds = 60);
std::string VelmoraPath();

// A started process; dropping it sends SIGTERM, then SIGKILL after 3 s.
class ChildProcess {
 public:
  // A descriptor of ours open in the child under another number.
  struct PassedFd {
    int ours;
    int theirs;  // above 2, not equal to ours
  };
  // Starts argv with its standard output and error appended to logPath.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
               std::optional<PassedFd> pass = std::nullopt);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The exit status (as ProcessResult::status) once it has ended within the time.
  std::optional<int> WaitFor(double seconds);
  void Signal(int sig) const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it when dropped.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// The full path of a program found in PATH, or "".
std::string FindProgram(const std::string& name);
// Seconds on a monotonic clock.
double Now();
void SleepSeconds(double s);

}  // namespace velmora::apptest
