// The real game in a window on a virtual X server: it maps, the play button
// takes a click, the deal is stored and drawn, a still table costs next to
// no processor time and runs no audio thread until a press, and it quits
// cleanly on SIGTERM; where the window stood is where it opens next time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "tests/app/Process.h"
#include "tests/app/Xwd.h"

namespace velmora::apptest {
namespace {

// Canvas units: the canvas keeps this height whatever the window's.
constexpr double kCanvasHeight = 1280;
// The home screen's play button: its group sits 165 units below the centre
// and the button 120 units above the group's centre.
constexpr double kPlayBelowCentre = 165 - 120;
constexpr double kSplashSeconds = 3.5;
constexpr double kDealSettleSeconds = 3.0;
constexpr double kIdleWindow = 2.0;
constexpr double kIdleShare = 0.05;

// A virtual X server on a display number it picks itself.
class XServer {
 public:
  explicit XServer(const TempDir& dir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The server writes its display number to this descriptor once it is ready.
    const ChildProcess::PassedFd ready{fds[1], fds[1] == 3 ? 4 : 3};
    const std::vector<std::string> argv{
        "Xvfb", "-displayfd", std::to_string(ready.theirs), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    server_ = std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, dir.File("xvfb.log"), ready);
    close(fds[1]);
    display_ = ReadDisplay(fds[0], 15);
    close(fds[0]);
  }

  // ":N", or "" when the server did not come up.
  const std::string& Display() const { return display_; }

 private:
  static std::string ReadDisplay(int fd, double seconds) {
    std::string text;
    const double deadline = Now() + seconds;
    while (text.find('\n') == std::string::npos && Now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[64];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, size_t(n));
    }
    if (text.find('\n') == std::string::npos) return "";
    return ":" + text.substr(0, text.find('\n'));
  }

  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

std::map<std::string, std::string> ShellValues(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// Processor seconds the process has used (user and system), its ended
// threads included.
double CpuSeconds(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 3..13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) in >> field;
  in >> utime >> stime;
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The project's leak suppressions, for the game under the sanitizers.
std::string LeakSuppressions(const TempDir&) { return std::string(VELMORA_APP_SCRIPTS) + "/../../lsan.supp"; }

// Where the server has a window: x, y, width and height (-1 where unknown).
std::array<int, 4> PlaceOnServer(const std::string& window, const std::vector<std::string>& env) {
  const auto values = ShellValues(RunProcess({"xdotool", "getwindowgeometry", "--shell", window}, 30, env).out);
  std::array<int, 4> place{-1, -1, -1, -1};
  const char* const keys[] = {"X", "Y", "WIDTH", "HEIGHT"};
  for (size_t i = 0; i < place.size(); ++i)
    if (values.count(keys[i])) place[i] = std::stoi(values.at(keys[i]));
  return place;
}

// CLOCK_MONOTONIC in milliseconds, the clock of the game's frame log.
double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

struct PaintedFrame {
  long long step = 0;
  long long pixels = 0;
};

// The frames the game's frame log shows painted from `fromMs` on.
std::vector<PaintedFrame> PaintedSince(const std::string& log, double fromMs) {
  std::vector<PaintedFrame> frames;
  std::istringstream in(ReadFile(log));
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("velmora: frame ");
    const size_t step = line.rfind(", step ");
    double ms = 0;
    PaintedFrame f;
    if (at == std::string::npos || step == std::string::npos ||
        std::sscanf(line.c_str() + at, "velmora: frame %*dx%*d at %lf ms painted in %*f ms, %lld pixels", &ms,
                    &f.pixels) != 2 ||
        std::sscanf(line.c_str() + step, ", step %lld", &f.step) != 1)
      continue;
    if (ms >= fromMs) frames.push_back(f);
  }
  return frames;
}

// Threads of the process whose name starts with prefix.
int ThreadsNamed(pid_t pid, const std::string& prefix) {
  int n = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    if (std::getline(in, name) && name.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

std::string StoredLine(const std::string& prefsPath, const std::string& key) {
  if (access(prefsPath.c_str(), R_OK) != 0) return "";
  std::istringstream in(ReadFile(prefsPath));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line;
  return "";
}

TEST(Window, PlayClickedOnTheHomeScreenDealsDrawsIdlesAndQuits) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(FindProgram("xdotool").empty()) << "scripts/setup.sh installs xdotool";
  ASSERT_FALSE(FindProgram("xwd").empty()) << "scripts/setup.sh installs x11-apps (xwd)";

  TempDir dir;
  XServer x(dir);
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start: " << ReadFile(dir.File("xvfb.log"));
  const std::vector<std::string> env{"DISPLAY=" + x.Display()};
  auto tool = [&](std::vector<std::string> argv, double timeout = 30) { return RunProcess(argv, timeout, env); };

  // A player who has seen the how-to pages: the table comes up with its clock running.
  const std::string prefs = dir.File("prefs.txt");
  WriteFile(prefs, "# velmora preferences v1\nFirstTime=0\n");
  const std::string log = dir.File("game.log");
  ChildProcess game(
      {VelmoraPath(), "--prefs", prefs},
      {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + dir.Path(),
       "VELMORA_FRAME_LOG=1", "LSAN_OPTIONS=suppressions=" + LeakSuppressions(dir) + ":print_suppressions=0"},
      log);
  ASSERT_TRUE(game.Started());

  const ProcessResult search = tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmora$"}, 60);
  ASSERT_EQ(search.status, 0) << "the window never mapped: " << search.err << ReadFile(log);
  const std::string window = search.out.substr(0, search.out.find('\n'));
  const auto geometry = ShellValues(tool({"xdotool", "getwindowgeometry", "--shell", window}).out);
  ASSERT_TRUE(geometry.count("WIDTH") && geometry.count("HEIGHT"));
  const int width = std::stoi(geometry.at("WIDTH")), height = std::stoi(geometry.at("HEIGHT"));
  ASSERT_LT(width, height) << "the default window is a portrait";

  // The play button, clicked until a game starts: clicks on the splash go unheard.
  const int playX = width / 2;
  const int playY = int(std::lround(height / 2.0 + kPlayBelowCentre * height / kCanvasHeight));
  bool dealt = false;
  for (const double until = Now() + kSplashSeconds + 30; !dealt && Now() < until;) {
    tool({"xdotool", "mousemove", "--window", window, std::to_string(playX), std::to_string(playY)});
    tool({"xdotool", "mousedown", "1"});
    SleepSeconds(0.1);
    tool({"xdotool", "mouseup", "1"});
    for (const double next = Now() + 0.5; !dealt && Now() < next; SleepSeconds(0.05))
      dealt = StoredLine(prefs, "TotalPlayed") == "TotalPlayed=1";
  }
  ASSERT_TRUE(dealt) << "the play button did not start a game; " << ReadFile(log);

  // The dealt table comes onto the screen: many colours, none covering almost all of it.
  size_t colours = 0;
  double largestShare = 1;
  for (const double until = Now() + kDealSettleSeconds + 20; Now() < until; SleepSeconds(0.2)) {
    const ProcessResult grab = tool({"xwd", "-silent", "-id", window});
    ASSERT_EQ(grab.status, 0) << grab.err;
    std::string error;
    const auto image = ReadXwd(grab.out, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    std::unordered_map<uint32_t, size_t> counts;
    for (uint32_t p : image->pixels) ++counts[p];
    size_t most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    colours = counts.size();
    largestShare = double(most) / double(image->pixels.size());
    if (colours >= 64 && largestShare < 0.9) break;
  }
  EXPECT_GE(colours, 64u) << "the window shows too few colours";
  EXPECT_LT(largestShare, 0.9) << "one colour covers the window";

  // A still table: once the deal has settled, the process sleeps. Work
  // left over from start-up (slow on a loaded machine) may spill into a
  // window, so windows follow one another until one is quiet; a game that
  // keeps painting or spins never has one.
  // Processor time, not time waited for one: others' load cannot inflate it.
  auto cpuShare = [&](double seconds) {
    const double cpu0 = CpuSeconds(game.Pid());
    const double wall0 = Now();
    SleepSeconds(seconds);
    return (CpuSeconds(game.Pid()) - cpu0) / (Now() - wall0);
  };
  double share = cpuShare(kIdleWindow);
  for (const double until = Now() + kDealSettleSeconds + 20; share >= kIdleShare && Now() < until;)
    share = cpuShare(kIdleWindow);
  EXPECT_LT(share, kIdleShare) << share << " of the processor's time over " << kIdleWindow
                               << " s on a still table, in each window tried";

  // Its clock's ticks are all a still table paints, each in the one engine
  // step that ticks it (no step to catch up after the sleep, none to follow
  // the change, none for another counter), repainting only the clock's text.
  const double stillFrom = MonotonicMs();
  std::vector<PaintedFrame> ticks;
  for (const double until = Now() + 20; ticks.size() < 3 && Now() < until; SleepSeconds(0.1))
    ticks = PaintedSince(log, stillFrom);
  ASSERT_GE(ticks.size(), 3u) << "the clock did not tick three times; " << ReadFile(log);
  for (size_t i = 1; i < ticks.size(); ++i)
    EXPECT_EQ(ticks[i].step, ticks[i - 1].step + 1) << "engine steps from one tick's frame to the next";
  for (const PaintedFrame& f : ticks)
    EXPECT_LT(f.pixels, (long long)width * height / 20) << "a tick repaints more than the clock's text";

  // SDL's audio thread (its names start so) runs only while the device is
  // open: not on a still table, but from a press on, ahead of the sound a
  // press may bring, here on the bare cloth, where nothing answers it.
  auto audioThreadsBecome = [&](int wanted) {
    bool reached = false;
    for (const double until = Now() + 10; !reached && Now() < until; SleepSeconds(0.02))
      reached = (ThreadsNamed(game.Pid(), "SDLAudio") > 0) == (wanted > 0);
    return reached;
  };
  EXPECT_TRUE(audioThreadsBecome(0)) << "the audio device stays open on a still table";
  tool({"xdotool", "mousemove", "--window", window, std::to_string(width / 8), std::to_string(height * 16 / 25),
        "mousedown", "1"});
  EXPECT_TRUE(audioThreadsBecome(1)) << "a press did not open the audio device";
  tool({"xdotool", "mouseup", "1"});
  EXPECT_TRUE(audioThreadsBecome(0)) << "the audio device stays open after a press with no sound";

  game.Signal(SIGTERM);
  const auto status = game.WaitFor(30);
  ASSERT_TRUE(status) << "the game did not end on SIGTERM";
  EXPECT_EQ(*status, 0) << ReadFile(log);
  EXPECT_EQ(StoredLine(prefs, "TotalPlayed"), "TotalPlayed=1");
  EXPECT_EQ(ReadFile(prefs).rfind("# velmora preferences", 0), 0u) << "the file stays whole";
}

// Starts the game in a window on the server and finds the window.
struct WindowedGame {
  std::unique_ptr<ChildProcess> process;
  std::string window;
};

WindowedGame StartWindowed(const TempDir& dir, const XServer& x, const std::string& prefs, const std::string& log) {
  WindowedGame g;
  g.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{VelmoraPath(), "--prefs", prefs},
      std::vector<std::string>{"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                               "XDG_DATA_HOME=" + dir.Path(),
                               "LSAN_OPTIONS=suppressions=" + LeakSuppressions(dir) + ":print_suppressions=0"},
      log);
  const ProcessResult search = RunProcess({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmora$"}, 60,
                                          {"DISPLAY=" + x.Display()});
  if (search.status == 0) g.window = search.out.substr(0, search.out.find('\n'));
  return g;
}

// The play-time counter as last stored; -1 before it is.
long long PlayTime(const std::string& prefsPath) {
  const std::string line = StoredLine(prefsPath, "GlobalTime");
  return line.empty() ? -1 : std::stoll(line.substr(line.find('=') + 1));
}

TEST(Window, AMinimisedGameStandsStillAndGoesOnWhenRestored) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(FindProgram("xprop").empty()) << "scripts/setup.sh installs x11-utils (xprop)";
  TempDir dir;
  XServer x(dir);
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start: " << ReadFile(dir.File("xvfb.log"));
  const std::vector<std::string> env{"DISPLAY=" + x.Display()};
  auto tool = [&](std::vector<std::string> argv) { return RunProcess(argv, 20, env); };
  const std::string prefs = dir.File("prefs.txt");
  WriteFile(prefs, "# velmora preferences v1\nFirstTime=0\n");
  const std::string log = dir.File("game.log");
  WindowedGame game = StartWindowed(dir, x, prefs, log);
  ASSERT_FALSE(game.window.empty()) << "the window never mapped: " << ReadFile(log);
  const std::string& window = game.window;
  // With no window manager on the server, the test plays its part: the
  // window's state says it is hidden, as a desktop's does on minimising.
  // Each minimising stores the play-time counter.
  // Returns the counter once it differs from `before`, or after `seconds`.
  auto minimise = [&](long long before, double seconds) {
    EXPECT_EQ(tool({"xprop", "-id", window, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE",
                    "_NET_WM_STATE_HIDDEN"}).status, 0);
    long long now = PlayTime(prefs);
    for (const double until = Now() + seconds; now == before && Now() < until; SleepSeconds(0.05))
      now = PlayTime(prefs);
    return now;
  };
  auto restore = [&](double seconds) {
    EXPECT_EQ(tool({"xprop", "-id", window, "-remove", "_NET_WM_STATE"}).status, 0);
    SleepSeconds(seconds);
  };
  // The counter is stored once the game's clock has ticked: on a slow
  // machine that takes a while after the window shows.
  long long first = minimise(-1, 2);
  for (const double until = Now() + 30; first < 1 && Now() < until;) {
    restore(0.5);
    first = minimise(first, 2);
  }
  ASSERT_GE(first, 1) << "minimising did not store the counter: " << ReadFile(log);
  SleepSeconds(4);
  // Minimised again: only the time it was shown in front may have been
  // counted, half a second and, on a busy machine, what the tools took
  // around it; never the four seconds before.
  const double shownFrom = Now();
  restore(0.5);
  const long long second = minimise(first, 2);
  const double shown = Now() - shownFrom;
  EXPECT_LE(second - first, std::floor(shown) + 1)
      << "the clock ran while the window was minimised; it was shown for " << shown << " s";
  restore(4);
  const long long third = minimise(second, 10);
  EXPECT_GE(third - second, 2) << "the clock did not run again once restored";

  game.process->Signal(SIGTERM);
  const auto status = game.process->WaitFor(10);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0) << ReadFile(log);
}

TEST(Window, ReopensWherePlayerLeftIt) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(FindProgram("xdotool").empty()) << "scripts/setup.sh installs xdotool";
  TempDir dir;
  XServer x(dir);
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start: " << ReadFile(dir.File("xvfb.log"));
  const std::vector<std::string> env{"DISPLAY=" + x.Display()};
  auto tool = [&](std::vector<std::string> argv) { return RunProcess(argv, 30, env); };
  const std::string prefs = dir.File("prefs.txt");
  WriteFile(prefs, "# velmora preferences v1\nFirstTime=0\n");

  const int wantX = 210, wantY = 130, wantW = 480, wantH = 800;
  const std::array<int, 4> wanted{wantX, wantY, wantW, wantH};
  {
    WindowedGame first = StartWindowed(dir, x, prefs, dir.File("first.log"));
    ASSERT_FALSE(first.window.empty()) << "the window never mapped: " << ReadFile(dir.File("first.log"));
    tool({"xdotool", "windowsize", "--sync", first.window, std::to_string(wantW), std::to_string(wantH)});
    tool({"xdotool", "windowmove", "--sync", first.window, std::to_string(wantX), std::to_string(wantY)});
    // Read back, the place is a round trip behind the move: by its answer
    // the server has also sent the game its events. The game's event pump
    // reads what its connection holds before it turns a pending SIGTERM
    // into a quit, so no wait is needed: a game that lost a move made just
    // before it ended fails here.
    ASSERT_EQ(PlaceOnServer(first.window, env), wanted) << "the server did not move the window";
    first.process->Signal(SIGTERM);
    const auto status = first.process->WaitFor(30);
    ASSERT_TRUE(status) << "the game did not end on SIGTERM";
    ASSERT_EQ(*status, 0) << ReadFile(dir.File("first.log"));
  }
  EXPECT_EQ(StoredLine(prefs, "WindowWidth"), "WindowWidth=" + std::to_string(wantW));
  EXPECT_EQ(StoredLine(prefs, "WindowHeight"), "WindowHeight=" + std::to_string(wantH));
  EXPECT_EQ(StoredLine(prefs, "WindowX"), "WindowX=" + std::to_string(wantX));
  EXPECT_EQ(StoredLine(prefs, "WindowY"), "WindowY=" + std::to_string(wantY));
  EXPECT_EQ(StoredLine(prefs, "WindowFullScreen"), "WindowFullScreen=0");

  WindowedGame second = StartWindowed(dir, x, prefs, dir.File("second.log"));
  ASSERT_FALSE(second.window.empty()) << "the window never mapped again: " << ReadFile(dir.File("second.log"));
  EXPECT_EQ(PlaceOnServer(second.window, env), wanted);

  // A remembered place off every display is not used: the window opens centred.
  second.process->Signal(SIGTERM);
  ASSERT_TRUE(second.process->WaitFor(30));
  WriteFile(prefs, "# velmora preferences v1\nFirstTime=0\nWindowX=9000\nWindowY=9000\nWindowWidth=480\n"
                   "WindowHeight=800\n");
  WindowedGame third = StartWindowed(dir, x, prefs, dir.File("third.log"));
  ASSERT_FALSE(third.window.empty()) << ReadFile(dir.File("third.log"));
  const std::array<int, 4> centred = PlaceOnServer(third.window, env);
  EXPECT_GE(centred[0], 0);
  EXPECT_LT(centred[0], 1280);
  EXPECT_GE(centred[1], 0);
  EXPECT_LT(centred[1], 1024);
}

TEST(Window, TheWindowAsksForAMinimumSize) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(FindProgram("xprop").empty()) << "scripts/setup.sh installs x11-utils (xprop)";
  TempDir dir;
  XServer x(dir);
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start: " << ReadFile(dir.File("xvfb.log"));
  const std::vector<std::string> env{"DISPLAY=" + x.Display()};
  const std::string log = dir.File("game.log");
  const WindowedGame game = StartWindowed(dir, x, dir.File("prefs.txt"), log);
  ASSERT_FALSE(game.window.empty()) << "the window never mapped: " << ReadFile(log);
  const std::string& window = game.window;
  // What a window manager reads from the window's size hints.
  const ProcessResult hints = RunProcess({"xprop", "-id", window, "WM_NORMAL_HINTS"}, 20, env);
  ASSERT_EQ(hints.status, 0) << hints.err;
  EXPECT_NE(hints.out.find("minimum size: 360 by 540"), std::string::npos) << hints.out;
}

}  // namespace
}  // namespace velmora::apptest
