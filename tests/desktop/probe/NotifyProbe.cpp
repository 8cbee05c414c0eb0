// Posts one reminder through the desktop notifier and withdraws it, saying
// what happened on standard output: "posted ID", "withdrawn", "log: LINE".

#include <cstdio>
#include <string>

#include "platform/desktop/DbusNotifications.h"

int main() {
  using namespace velmora;
  int logged = 0;
  DbusNotifications notifier([&logged](const std::string& line) {
    ++logged;
    std::printf("log: %s\n", line.c_str());
  });
  LocalNotification n;
  n.title = "Velmora";
  n.text = "Relax and play some Pyramid Solitaire.";
  n.largeIcon = "app";
  // Twice: the second round shows whether a missing bus is said only once.
  for (int round = 0; round < 2; ++round) {
    notifier.Schedule(n, 0);
    notifier.Poll();
    if (notifier.PostedId() != 0) std::printf("posted %u\n", notifier.PostedId());
    notifier.CancelAll();
    if (notifier.PostedId() == 0) std::printf("withdrawn\n");
  }
  std::fflush(stdout);
  return 0;
}
