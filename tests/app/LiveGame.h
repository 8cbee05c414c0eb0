#pragma once
// A headless game that keeps running while the test talks to it: script
// lines go to its standard input one at a time, and a dump is read back
// before the test decides what to press next.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/app/GameRun.h"

namespace velmora::apptest {

class LiveGame {
 public:
  // Starts the real binary with --headless --script - and the arguments.
  explicit LiveGame(const std::vector<std::string>& args);
  ~LiveGame();
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  void Send(const std::string& line);
  // Sends "dump" and returns the line it prints (an empty object when the
  // game ended or said nothing within the time).
  Json Dump(double timeoutSeconds = 30);
  // Closes the game's input and waits for its exit status.
  int Finish();

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // the game's standard input
  int out_ = -1;  // its standard output
  std::string pending_;
};

}  // namespace velmora::apptest
