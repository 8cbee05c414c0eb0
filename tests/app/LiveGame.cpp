/*
 * Runs the game as a child process joined to the test by two pipes, one for script lines and one
 * for dumps. Lines go out as they are sent, and printed output gathers in a buffer from which each
 * dump takes one line. Finishing closes the input and collects the exit status; a game not
 * finished that way is killed on destruction.
 */
#include "tests/app/LiveGame.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace velmora::apptest {

LiveGame::LiveGame(const std::vector<std::string>& args) {
  int in[2], out[2];
  // Close-on-exec leaves the child only its copies on 0 and 1; if it inherited the write end of
  // its own input, closing ours would never give it end of file.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv{VelmoraPath(), "--headless", "--script", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const int rc = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  if (rc != 0) throw std::runtime_error(std::string("cannot start the game: ") + std::strerror(rc));
}

LiveGame::~LiveGame() {
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void LiveGame::Send(const std::string& line) {
  const std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += size_t(n);
  }
}

Json LiveGame::Dump(double timeoutSeconds) {
  Send("dump");
  const double deadline = Now() + timeoutSeconds;
  // Polls in slices of 100 ms so the deadline is checked even while the game is silent.
  while (pending_.find('\n') == std::string::npos && Now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[65536];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    pending_.append(buf, size_t(n));
  }
  const size_t end = pending_.find('\n');
  if (end == std::string::npos) return Json::object();
  const std::string line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  return Json::parse(line);
}

int LiveGame::Finish() {
  close(in_);
  in_ = -1;
  int raw = 0;
  if (waitpid(pid_, &raw, 0) != pid_) return -1;
  pid_ = -1;
  // A game ended by a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace velmora::apptest
