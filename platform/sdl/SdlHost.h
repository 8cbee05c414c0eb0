#pragma once
// The desktop window: runs an engine's frames in an SDL window, with the
// mouse or a touch screen as the pointer and Escape as the back key.

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/raster/Raster.h"
#include "platform/sdl/SdlDevice.h"

namespace velmora {

// Where the window stands, in screen points: its last windowed place and size,
// and whether it covers the screen.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;  // a width of 0: no place known
  bool fullScreen = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Whether name is one of the renderers WindowOptions::renderer takes.
bool IsRendererName(const std::string& name);
// Those names, for messages: "software, opengl, opengles2 or auto".
inline constexpr const char* kRendererNameList = "software, opengl, opengles2 or auto";

struct WindowOptions {
  // Runs once the window is open, just before the first frame: where a
  // caller that made its scene alongside the window's start finishes it.
  std::function<void()> prepare;
  // "software" (the default), "opengl", "opengles2", or "auto" for SDL's own
  // accelerated choice; empty reads VELMORA_RENDERER, then the default.
  std::string renderer;
  // Waits for the display's refresh on accelerated renderers.
  bool vsync = true;
  // Window size in screen points; 0 fits a portrait 9:16 window to the display.
  int width = 0, height = 0;
  // Where the window stood last time; used when it still lies on a display.
  WindowPlacement placement;
  // Called as the window closes, with where it stood.
  std::function<void(const WindowPlacement&)> onClose;
  // The window's icon, asked for once the window is open; empty for none.
  std::function<RasterImage()> icon;
};

// Makes every thread of the process take its memory from one malloc arena,
// so that the trim after a resize gives back what the pool's threads freed.
// Call it first, before any thread starts.
void ShareOneMallocArena();

// Opens the window and runs the engine until the window is closed or the game
// quits; returns the process exit code (0, or 1 when no window could open).
// The engine sees the renderer's output in pixels as its screen, and is
// booted here, after that size is known, unless it already was. The loop
// sleeps while nothing moves and nothing is due. onFirstFrame runs once,
// right after the first frame is presented.
int RunWindow(Engine& engine, SdlDevice& device, const WindowOptions& options,
              std::function<void()> onFirstFrame = {});

}  // namespace velmora
