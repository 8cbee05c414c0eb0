/*
 * Runs programs for the tests and looks after their output, their end and their files. RunProcess
 * and ChildProcess both prepare file actions and start the program through Spawn; the first then
 * collects output through two pipes until both close or time runs out, the second leaves the child
 * running with its output in a log. Exit states go through StatusOf in both cases, so their status
 * numbers mean the same. TempDir and the file helpers supply the places such runs read and write.
 */
#include "tests/app/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace velmora::apptest {

namespace {

// Our environment with the extra entries added; an extra entry replaces ours of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // The '=' stays in the name so that only a whole name matches: an extra "HOME=/x" replaces
    // "HOME=" but leaves "HOMEPAGE=" alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || x.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  return env;
}

// The pointers borrow the strings' own buffers, so v must outlive the result and stay unchanged.
// The closing null marks the end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& v) {
  std::vector<char*> p;
  for (auto& s : v) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  // A child ended by SIGKILL, signal 9, gives 137, as a shell would report it.
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            posix_spawn_file_actions_t& actions) {
  // The spawn call wants pointers to non-const characters, hence the private copies. The file
  // actions stay the caller's to destroy, whether this returns or throws.
  std::vector<std::string> args(argv);
  std::vector<std::string> env = Environment(extraEnv);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself instead of setting errno, so rc is what goes to
  // strerror.
  const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

}  // namespace

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds,
                         const std::vector<std::string>& env) {
  int out[2], err[2];
  // Close-on-exec keeps these ends out of children that other threads start meanwhile; an
  // inherited write end would hold back end-of-file here. The copies made by dup2 onto 1 and 2 do
  // not carry the flag, so this child keeps them.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  try {
    pid = Spawn(argv, env, actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads below would never see end-of-file.
  close(out[1]);
  close(err[1]);

  ProcessResult r;
  const double deadline = Now() + timeoutSeconds;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open = 2;
  // Both pipes are served in one loop because a child blocked on a full error pipe would stop
  // writing its output as well. The count drops as each pipe ends.
  while (open > 0) {
    const double left = deadline - Now();
    if (left <= 0) {
      r.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // Rounding up avoids a busy loop near the deadline: with 0.0004 s left the wait is 1 ms, not
    // 0.
    if (poll(fds, 2, int(left * 1000) + 1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll passes over negative descriptors, and the final clean-up uses the same mark to
        // avoid closing one twice.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  int raw = 0;
  // Collects the child so that no zombie remains, trying again when a signal interrupts the wait.
  // After a timeout the output gathered so far is kept.
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  r.status = StatusOf(raw);
  return r;
}

std::string VelmoraPath() { return VELMORA_BINARY; }

ProcessResult RunVelmora(const std::vector<std::string>& args, double timeoutSeconds) {
  std::vector<std::string> argv{VelmoraPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, timeoutSeconds);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const std::string& logPath, std::optional<PassedFd> pass) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // File actions run in the order added, so descriptor 1 is already the log when 2 is copied from
  // it. Both then share one open file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // dup2 onto another number makes a copy without close-on-exec.
  if (pass) posix_spawn_file_actions_adddup2(&actions, pass->ours, pass->theirs);
  try {
    pid_ = Spawn(argv, env, actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  // Once status_ is set the child has been collected and its number may belong to another process,
  // so no signal is sent.
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGTERM);
  if (!WaitFor(3)) {
    kill(pid_, SIGKILL);
    WaitFor(3);
  }
}

// Returns nothing if the child is still running at the deadline, was never started or cannot be
// waited for. The status is kept because waitpid delivers it only once. With 0 seconds it looks
// once and returns.
std::optional<int> ChildProcess::WaitFor(double seconds) {
  if (status_ || pid_ <= 0) return status_;
  const double deadline = Now() + seconds;
  for (;;) {
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      status_ = StatusOf(raw);
      return status_;
    }
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (Now() >= deadline) return std::nullopt;
    SleepSeconds(0.02);
  }
}

void ChildProcess::Signal(int sig) const {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-app-XXXXXX";
  // mkdtemp replaces the six X's in the buffer, so pattern holds the real path afterwards. An
  // empty TMPDIR counts as unset.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failure without a filesystem exception, which must not escape a
  // destructor; a directory that cannot be removed is left behind.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry, as in "/usr/bin::/bin", stands for the current directory. The first
    // match wins.
    const std::string full = (dir.empty() ? "." : dir) + "/" + name;
    if (access(full.c_str(), X_OK) == 0) return full;
  }
  return "";
}

}  // namespace velmora::apptest
