#include "platform/sdl/SdlDevice.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace velmora {

namespace {

constexpr const char* kOpener = "xdg-open";

// Starts `xdg-open url` with stdin from /dev/null and no signal blocked;
// returns 0 and the child's pid, or the error number.
int SpawnOpener(const std::string& url, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  std::string program = kOpener;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  const int rc = posix_spawnp(&pid, kOpener, &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

}  // namespace

SdlDevice::~SdlDevice() {
  // Openers still running are left to finish; they are not waited for.
  ReapLinkOpeners();
}

void SdlDevice::LaunchLink(const std::string& url) {
  pid_t pid = 0;
  const int rc = SpawnOpener(url, pid);
  if (rc != 0) {
    Log(std::string("Could not start ") + kOpener + " to open a link: " + std::strerror(rc));
    return;
  }
  openers_.push_back(pid);
}

void SdlDevice::ReapLinkOpeners() {
  for (size_t i = 0; i < openers_.size();) {
    int status = 0;
    const pid_t done = waitpid(openers_[i], &status, WNOHANG);
    if (done == 0) {
      ++i;
      continue;
    }
    if (done == openers_[i]) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        Log(std::string("Could not start ") + kOpener + " to open a link (exit status 127)");
      else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        Log(std::string(kOpener) + " failed to open a link (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
      else if (WIFSIGNALED(status))
        Log(std::string(kOpener) + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    // Collected, or no longer ours to wait for (an error): forget it either way.
    openers_.erase(openers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace velmora
