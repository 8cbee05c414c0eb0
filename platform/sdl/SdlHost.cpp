#include "platform/sdl/SdlHost.h"

#include <future>
#include <SDL.h>

#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Draw.h"
#include "platform/sdl/PageFaults.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/WindowPainter.h"

namespace velmora {

namespace {

constexpr const char* kTitle = "Velmora";
// The default window: a 9:16 portrait, this share of the usable display height.
constexpr double kDisplayShare = 0.88;
// The smallest window, in points. The layout fits any shape, shrinking what
// it must; above this size its smallest texts still stand about 11 pixels tall.
constexpr int kMinWindowWidth = 360;
constexpr int kMinWindowHeight = 540;
// Longest game time one frame may advance after a slow frame.
constexpr double kMaxFrameStep = 0.1;
// Longest idle time made up for after a sleep; more is a stall (a suspended
// process), not time the game should see pass.
constexpr double kMaxCatchUp = 1.1;
// Bounds of one sleep while nothing moves.
constexpr double kMinWait = 0.001;
constexpr double kMaxWait = 1.0;
// Frame time when no vsync paces the loop (the software renderer has none).
constexpr double kPacedFrameSeconds = 1.0 / 60.0;
constexpr Color kClear{0, 0, 0, 1};

enum class RendererKind { Software, OpenGL, OpenGLES2, Auto };

struct RendererName {
  const char* name;
  RendererKind kind;
};
constexpr RendererName kRendererNames[] = {
    {"software", RendererKind::Software},
    {"opengl", RendererKind::OpenGL},
    {"opengles2", RendererKind::OpenGLES2},
    {"auto", RendererKind::Auto},
};

void LogError(BasicDevice& device, const std::string& line) {
  device.Log(line);
  if (!device.echoLog) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

bool IsRendererName(const std::string& name) {
  for (const RendererName& r : kRendererNames)
    if (name == r.name) return true;
  return false;
}

namespace {

// The options' renderer, else VELMORA_RENDERER's, else the software one.
RendererKind ChooseRenderer(const WindowOptions& options, BasicDevice& device) {
  std::string name = options.renderer;
  if (name.empty())
    if (const char* env = std::getenv("VELMORA_RENDERER")) name = env;
  if (name.empty()) return RendererKind::Software;
  for (const RendererName& r : kRendererNames)
    if (name == r.name) return r.kind;
  device.Log("Unknown renderer \"" + name + "\" (" + kRendererNameList + "); using software");
  return RendererKind::Software;
}

// A 9:16 portrait window fitted to the usable area of the first display.
SDL_Point DefaultWindowSize() {
  SDL_Rect usable{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int h = static_cast<int>(std::lround(usable.h * kDisplayShare));
  int w = static_cast<int>(std::lround(h * 9.0 / 16.0));
  if (w > usable.w) {
    w = static_cast<int>(usable.w * kDisplayShare);
    h = static_cast<int>(std::lround(w * 16.0 / 9.0));
  }
  return {std::max(w, kMinWindowWidth), std::max(h, kMinWindowHeight)};
}

// Whether a window at p overlaps a display enough to be seen and grabbed.
bool OnSomeDisplay(const WindowPlacement& p) {
  constexpr int kGrab = 48;
  if (p.width < 90 || p.height < 90) return false;
  const SDL_Rect window{p.x, p.y, p.width, p.height};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect display, common;
    if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_IntersectRect(&window, &display, &common) &&
        common.w >= kGrab && common.h >= kGrab)
      return true;
  }
  return false;
}

void SetWindowIcon(SDL_Window* window, const RasterImage& icon) {
  if (icon.width <= 0 || icon.height <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// The index of SDL's render driver called name, or -1.
int DriverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

// The window and its renderer, destroyed together.
struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string name;
  bool vsync = false;
  bool software = false;
  Video() = default;
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;
  ~Video() { Close(); }
  void Close() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
  }
};

// Opens the window with a renderer of the given kind. The software kind's
// window is made without OpenGL, so SDL never loads a GL driver for it.
bool OpenVideo(Video& video, RendererKind kind, SDL_Rect place, bool vsync, std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (kind == RendererKind::OpenGL || kind == RendererKind::OpenGLES2) flags |= SDL_WINDOW_OPENGL;
  if (kind == RendererKind::Software) {
    // Without this SDL may back the software window's surface with a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The loop paces software frames itself; SDL's simulated vsync would add its own wait.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  }
  video.window = SDL_CreateWindow(kTitle, place.x, place.y, place.w, place.h, flags);
  if (!video.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(video.window, kMinWindowWidth, kMinWindowHeight);
  int index = -1;
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (kind == RendererKind::Software) rendererFlags = SDL_RENDERER_SOFTWARE;
  if (kind == RendererKind::OpenGL || kind == RendererKind::OpenGLES2) {
    const char* driver = kind == RendererKind::OpenGL ? "opengl" : "opengles2";
    index = DriverIndex(driver);
    if (index < 0) {
      error = std::string("this SDL has no ") + driver + " renderer";
      video.Close();
      return false;
    }
  }
  video.renderer = SDL_CreateRenderer(video.window, index, rendererFlags);
  if (!video.renderer) {
    error = std::string("cannot make the renderer: ") + SDL_GetError();
    video.Close();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(video.renderer, &info) == 0) {
    video.name = info.name;
    video.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    video.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !video.software;
  }
  return true;
}

// The drivers SDL falls back to without a display: they show nothing.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

// The game's name of a pressed key: SDL's name ("Left", "Return", "D",
// "F11"), with "Ctrl+" before it while Control is held and "Shift+" before
// Tab; "" for a key the game has no use for. Held keys repeat only for the arrows.
std::string KeyName(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym == SDLK_KP_ENTER ? SDLK_RETURN : key.keysym.sym;
  const bool arrow = sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN;
  if (key.repeat && !arrow) return "";
  const char* base = SDL_GetKeyName(sym);
  if (!base || !*base) return "";
  std::string name;
  if (key.keysym.mod & KMOD_CTRL) name += "Ctrl+";
  if (sym == SDLK_TAB && (key.keysym.mod & KMOD_SHIFT)) name += "Shift+";
  return name + base;
}

// One window's frames: input, engine step, drawing, and sleeping.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, SdlDevice& device, Video& video, GlyphSource* glyphs, std::function<void()> onFirstFrame)
      : engine_(engine),
        device_(device),
        video_(video),
        painter_(video.window, video.renderer, video.software, glyphs),
        onFirstFrame_(std::move(onFirstFrame)),
        ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())) {
    frameSeconds_ = video.vsync ? DisplayFrameSeconds() : kPacedFrameSeconds;
  }
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;
  ~WindowLoop() {
    if (handCursor_) SDL_FreeCursor(handCursor_);
    if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  }

  // Where the window stands now, its windowed place kept while it covers the screen.
  WindowPlacement Placement() {
    const bool full = (SDL_GetWindowFlags(video_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) RememberWindowedPlace();
    WindowPlacement p = windowed_;
    p.fullScreen = full;
    return p;
  }

  void Run() {
    RememberWindowedPlace();
    shownFullScreen_ = (SDL_GetWindowFlags(video_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    device_.SetFullScreen(shownFullScreen_);
    UpdateScreen();
    engine_.LayoutCanvas();
    engine_.Boot();
    lastStep_ = SDL_GetPerformanceCounter();
    while (true) {
      frameStart_ = SDL_GetPerformanceCounter();
      const bool afterSleep = slept_;
      CatchUpIdleTime();
      PollEvents();
      if (Quitting()) break;
      dueOnly_ = afterSleep && !engine_.Pointer().HasQueued();
      UpdateScreen();
      device_.ReapLinkOpeners();
      engine_.Step(TakeDelta());
      UpdateCursor();
      ApplyFullScreen();
      // A key released in this batch still counted as held for that step.
      if (backReleasePending_) {
        device_.SetBackHeld(false);
        backReleasePending_ = false;
      }
      const bool presented = DrawIfChanged();
      if (Quitting()) break;
      if (Animating())
        PaceFrame(presented);
      else
        WaitForWork();
    }
  }

  void DescribeTo(BasicDevice& device) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(video_.window, &ww, &wh);
    device.Log("Renderer: " + video_.name + (video_.vsync ? " with vsync" : " paced to 60 Hz") + ", window " +
               std::to_string(ww) + "x" + std::to_string(wh) + " points, output " + std::to_string(outW_) + "x" +
               std::to_string(outH_) + " pixels");
  }

  void UpdateScreen() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(video_.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outW_ = w;
    outH_ = h;
    device_.SetScreen({static_cast<float>(w), static_cast<float>(h)});
    device_.SetOrientation(w > h ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
  }

 private:
  bool Quitting() const { return quit_ || device_.quitRequested; }

  void RememberWindowedPlace() {
    const Uint32 flags = SDL_GetWindowFlags(video_.window);
    if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(video_.window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(video_.window, &windowed_.width, &windowed_.height);
  }

  // Follows the game's wish to cover the screen (F11), and tells it when the
  // desktop changed the window's state itself.
  void ApplyFullScreen() {
    const bool full = (SDL_GetWindowFlags(video_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (device_.FullScreen() == full) return;
    if (device_.FullScreen() != shownFullScreen_) {
      if (!full) RememberWindowedPlace();
      SDL_SetWindowFullscreen(video_.window, device_.FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      dirty_ = exposed_ = true;
    } else {
      device_.SetFullScreen(full);
    }
    shownFullScreen_ = device_.FullScreen();
  }

  // A hand over what a press would act on, the arrow elsewhere.
  void UpdateCursor() {
    const bool hand = engine_.Pointer().HoverShowsHand();
    if (hand == handShown_) return;
    handShown_ = hand;
    SDL_Cursor*& cursor = hand ? handCursor_ : arrowCursor_;
    if (!cursor) cursor = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (cursor) SDL_SetCursor(cursor);
  }

  double DisplayFrameSeconds() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(video_.window, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return kPacedFrameSeconds;
  }

  double SecondsSince(Uint64 ticks) const {
    return static_cast<double>(SDL_GetPerformanceCounter() - ticks) / ticksPerSecond_;
  }

  // Real time since the last step, capped so a slow frame never jumps far.
  double TakeDelta() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - lastStep_) / ticksPerSecond_;
    lastStep_ = now;
    return std::min(elapsed, kMaxFrameStep);
  }

  // After a sleep, lets the game time catch up with the real time that
  // passed, before any input and without a frame of its own, so that the
  // frame after it is an ordinary one: a tween that a click or a due
  // sequence starts then gets a frame's time for its first update, not the
  // whole sleep. The catch-up stops one frame short of the next due sequence
  // and of now.
  void CatchUpIdleTime() {
    if (!slept_) return;
    slept_ = false;
    const double gap = SecondsSince(lastStep_);
    if (engine_.Paused()) {
      // Only the background tasks see this time; the game stands still.
      engine_.Step(gap);
      lastStep_ = SDL_GetPerformanceCounter();
      return;
    }
    const double due = engine_.NextWakeTime() - engine_.Time();
    const double catchUp = std::min({gap, due, kMaxCatchUp}) - frameSeconds_;
    if (!(catchUp > 0)) return;
    engine_.PassIdleTime(catchUp);
    lastStep_ += static_cast<Uint64>(catchUp * ticksPerSecond_);
  }

  // A window point (y down) as a world pixel (y up), at the point's centre.
  Vec2 WorldFromWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(video_.window, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(outW_) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(outH_) / static_cast<float>(wh) : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(outH_) - (static_cast<float>(y) + 0.5f) * sy};
  }

  // A touch point, normalised to the window, as a world pixel.
  Vec2 WorldFromTouch(float nx, float ny) const {
    return {nx * static_cast<float>(outW_), static_cast<float>(outH_) * (1.0f - ny)};
  }

  void PollEvents() {
    // One pump a frame: each SDL_PollEvent would ask the display server again.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(e);
    // Hovering only moves the pointer: the batch's last position is enough.
    if (hover_ && !mousePressed_) engine_.Pointer().QueueMove(*hover_);
    hover_.reset();
  }

  void SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_.ApplicationPause(paused);
    // The time away is not the game's: the next frame is an ordinary one.
    if (!paused) lastStep_ = SDL_GetPerformanceCounter();
  }

  void HandleEvent(const SDL_Event& e) {
    Input& input = engine_.Pointer();
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
      case SDL_APP_DIDENTERBACKGROUND: SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
        mousePressed_ = true;
        hover_.reset();
        lastPointer_ = WorldFromWindow(e.button.x, e.button.y);
        input.QueuePress(lastPointer_);
        engine_.Audio().ExpectSound();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (mousePressed_) {
          lastPointer_ = WorldFromWindow(e.motion.x, e.motion.y);
          input.QueueMove(lastPointer_);
        } else if (!fingerDown_) {
          hover_ = WorldFromWindow(e.motion.x, e.motion.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mousePressed_) break;
        mousePressed_ = false;
        input.QueueRelease(WorldFromWindow(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        // One finger is the pointer; the others are ignored until it lifts.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_ || mousePressed_) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        lastPointer_ = WorldFromTouch(e.tfinger.x, e.tfinger.y);
        input.QueuePress(lastPointer_);
        engine_.Audio().ExpectSound();
        break;
      case SDL_FINGERMOTION:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        lastPointer_ = WorldFromTouch(e.tfinger.x, e.tfinger.y);
        input.QueueMove(lastPointer_);
        break;
      case SDL_FINGERUP:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        fingerDown_ = false;
        input.QueueRelease(WorldFromTouch(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) engine_.Audio().ExpectSound();
        if (!IsBackKey(e.key.keysym.sym)) {
          const std::string name = KeyName(e.key);
          if (!name.empty()) input.QueueKey(name);
          break;
        }
        device_.SetBackHeld(true);
        backReleasePending_ = false;
        break;
      case SDL_KEYUP:
        if (IsBackKey(e.key.keysym.sym)) backReleasePending_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        painter_.DropTextures();
        dirty_ = exposed_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET: dirty_ = exposed_ = true; break;
      default: break;
    }
  }

  void HandleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
        minimized_ = true;
        SetPaused(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimized_ = false;
        SetPaused(false);
        dirty_ = exposed_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // A press whose release will go to another window ends here.
        if (mousePressed_ || fingerDown_) engine_.Pointer().QueueRelease(lastPointer_);
        mousePressed_ = fingerDown_ = false;
        break;
      case SDL_WINDOWEVENT_MOVED: RememberWindowedPlace(); break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        RememberWindowedPlace();
        dirty_ = exposed_ = true;
        break;
      default: break;
    }
  }

  // Paints and presents when the draw list changed, the window needs it, or
  // the last frame drew a stand-in. True when it presented.
  bool DrawIfChanged() {
    CollectDrawList(engine_.Root(), collected_);
    changed_ = collected_ != latest_;
    if (changed_) {
      latest_.swap(collected_);
      dirty_ = true;
    }
    if (minimized_ || !(dirty_ || painter_.RefreshDue())) return false;
    if (exposed_) painter_.Invalidate();
    painter_.SetStep(engine_.FrameCount());
    painter_.Paint(latest_, outW_, outH_, kClear);
    lastPresent_ = SDL_GetPerformanceCounter();
    dirty_ = exposed_ = false;
    if (!presentedOnce_) {
      presentedOnce_ = true;
      if (onFirstFrame_) onFirstFrame_();
    }
    return true;
  }

  // Whether the next frame should follow at the display rate. A changed
  // list may go on changing, unless only what came due in a sleep changed
  // it (a clock's tick): that waits for the next due time again.
  bool Animating() const {
    if (engine_.Paused()) return false;
    if (engine_.Busy() || engine_.StepPending() || engine_.Pointer().HasQueued() || device_.BackKeyHeld()) return true;
    if (changed_ && !dueOnly_) return true;
    if (!minimized_ && painter_.NeedsRefresh()) return true;
    return engine_.NextWakeTime() - engine_.Time() <= frameSeconds_;
  }

  // Keeps animation at the frame rate: a vsync present already waited,
  // anything else sleeps out the rest of the frame.
  void PaceFrame(bool presented) {
    const double spent = SecondsSince(frameStart_);
    if (presented && video_.vsync && spent >= frameSeconds_ / 2) return;
    // While the pool makes a new size's pictures, an unpainted frame looks
    // again soon for the ready ones, uploading those made meanwhile. Once
    // they are ready they are shown a frame after the last frame shown, not
    // a whole frame after this look (up to 16 ms later).
    double rest = frameSeconds_ - spent;
    if (!presented && !minimized_ && painter_.NeedsRefresh()) {
      if (!painter_.UploadPoolWork()) {
        SDL_Delay(1);
        return;
      }
      rest = frameSeconds_ - SecondsSince(lastPresent_);
    }
    if (rest >= 0.001) SDL_Delay(static_cast<Uint32>(std::lround(rest * 1000)));
  }

  // Sleeps until an event arrives or the next sequence is due. The event
  // stays queued, to be taken after the catch-up step.
  void WaitForWork() {
    const double due = engine_.Paused() ? kMaxWait : engine_.NextWakeTime() - engine_.Time();
    const double wait = std::clamp(due, kMinWait, kMaxWait);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
    slept_ = true;
  }

  Engine& engine_;
  SdlDevice& device_;
  Video& video_;
  WindowPainter painter_;
  std::function<void()> onFirstFrame_;
  double ticksPerSecond_;
  double frameSeconds_ = kPacedFrameSeconds;

  int outW_ = 1;
  int outH_ = 1;
  DrawList collected_, latest_;
  bool changed_ = true;
  bool dirty_ = true;
  // The window's pixels may be lost: the next frame repaints them all.
  bool exposed_ = true;
  bool presentedOnce_ = false;

  bool quit_ = false;
  bool minimized_ = false;
  bool paused_ = false;
  bool mousePressed_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  std::optional<Vec2> hover_;
  Vec2 lastPointer_;  // where the pressed pointer was last seen
  bool backReleasePending_ = false;

  Uint64 lastStep_ = 0;
  Uint64 frameStart_ = 0;
  Uint64 lastPresent_ = 0;
  bool slept_ = false;
  // This frame followed a sleep and had no input: only what came due ran.
  bool dueOnly_ = false;

  WindowPlacement windowed_;
  bool shownFullScreen_ = false;  // the state last asked of the window
  bool handShown_ = false;
  SDL_Cursor* handCursor_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
};

// The remembered place when it still lies on a display, else the given or
// default size centred.
SDL_Rect InitialPlace(const WindowOptions& options) {
  if (OnSomeDisplay(options.placement)) {
    const WindowPlacement& p = options.placement;
    return {p.x, p.y, p.width, p.height};
  }
  const SDL_Point size = options.width > 0 && options.height > 0 ? SDL_Point{options.width, options.height}
                                                                  : DefaultWindowSize();
  return {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), size.x, size.y};
}

}  // namespace

void ShareOneMallocArena() {
  // The pictures the painter's pool makes are freed on the window's thread
  // after their upload, and in arenas of their own those pages would outlast
  // the trim after a resize (6 MB more after growing to 1080x1920 and back).
  // Set after a thread has ended, the limit would not keep a later thread
  // from taking over the arena it left.
  mallopt(M_ARENA_MAX, 1);
}

int RunWindow(Engine& engine, SdlDevice& device, const WindowOptions& options, std::function<void()> onFirstFrame) {
  FaultSdlBlocksInFromLentPools();
  // A card game should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The fonts load on a second thread while the video system starts.
  std::string fontError;
  std::future<std::unique_ptr<SdlGlyphSource>> loadingFonts =
      std::async(std::launch::async, [&fontError] { return SdlGlyphSource::Create(&fontError); });
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(device, std::string("Cannot open a window: ") + SDL_GetError());
    return 1;
  }
  // A game no one can see says so, unless such a driver was asked for by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!(asked && *asked) && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    LogError(device, "Cannot open a window: no display could be reached (see DISPLAY or WAYLAND_DISPLAY)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  // Work finished on another thread wakes a loop that sleeps for events.
  engine.MainThread().SetWake([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  int code = 0;
  {
    std::string error;
    std::unique_ptr<SdlGlyphSource> glyphs = loadingFonts.get();
    if (!glyphs) LogError(device, "No font, texts will not show: " + fontError);

    const SDL_Rect place = InitialPlace(options);
    const RendererKind kind = ChooseRenderer(options, device);
    Video video;
    bool open = OpenVideo(video, kind, place, options.vsync, error);
    if (!open && kind != RendererKind::Software) {
      device.Log("Falling back to the software renderer: " + error);
      open = OpenVideo(video, RendererKind::Software, place, options.vsync, error);
    }
    if (!open) {
      LogError(device, "Cannot open the window: " + error);
      code = 1;
    } else {
      if (options.placement.fullScreen) SDL_SetWindowFullscreen(video.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      if (options.prepare) options.prepare();
      if (options.icon) SetWindowIcon(video.window, options.icon());
      WindowLoop loop(engine, device, video, glyphs.get(), std::move(onFirstFrame));
      loop.UpdateScreen();
      loop.DescribeTo(device);
      loop.Run();
      if (options.onClose) options.onClose(loop.Placement());
    }
  }
  engine.MainThread().SetWake({});
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return code;
}

}  // namespace velmora
