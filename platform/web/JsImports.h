#pragma once
// What the page's loader (web/velmora.js) gives the module: the canvas,
// text drawn by the browser, Web Audio, localStorage, links and the
// Notification API. Strings are UTF-8 as (pointer, length).

#include <cstdint>

#define VELMORA_JS(name) __attribute__((import_module("velmora"), import_name(#name)))

extern "C" {
// level: 0 info, 1 warning, 2 error.
VELMORA_JS(log) void velmora_js_log(const char* text, int length, int level);
VELMORA_JS(open_link) void velmora_js_open_link(const char* url, int length);

// Textures the loader keeps by id: straight-alpha RGBA, or a coverage mask
// that the draw's colour tints.
VELMORA_JS(texture_rgba) void velmora_js_texture_rgba(int id, const uint8_t* rgba, int width, int height);
VELMORA_JS(texture_mask) void velmora_js_texture_mask(int id, const uint8_t* coverage, int width, int height);
// An RGBA texture of width x height made from a small image enlarged smoothly.
VELMORA_JS(texture_enlarged)
void velmora_js_texture_enlarged(int id, const uint8_t* rgba, int smallWidth, int smallHeight, int width, int height);
VELMORA_JS(texture_free) void velmora_js_texture_free(int id);
// One frame: `count` draws of kDrawFloats floats each over the canvas
// cleared to r g b, inside `rectCount` rectangles (x y w h, whole pixels)
// only, the rest left as the last frame left it; 0 rectangles: all of it.
VELMORA_JS(paint)
void velmora_js_paint(const float* draws, int count, float r, float g, float b, const int32_t* rects, int rectCount);

// Lays out one line in the page's font: fills width, height and baseline
// (rows from the top to the baseline) and keeps the line's coverage for
// text_copy, which writes width * height bytes.
VELMORA_JS(text_measure)
void velmora_js_text_measure(const char* text, int length, float pixelSize, int bold, int32_t* metrics);
VELMORA_JS(text_copy) void velmora_js_text_copy(uint8_t* coverage);

// The stored preferences, rewritten whole.
VELMORA_JS(prefs_write) void velmora_js_prefs_write(const char* text, int length);
// localStorage: read gives the text in memory from velmora_alloc (the caller
// frees it) and its length, or -1 as the length when the key holds nothing;
// write gives 0 when the browser refuses.
VELMORA_JS(storage_read) char* velmora_js_storage_read(const char* key, int keyLength, int32_t* length);
VELMORA_JS(storage_write) int velmora_js_storage_write(const char* key, int keyLength, const char* text, int length);
VELMORA_JS(storage_remove) void velmora_js_storage_remove(const char* key, int keyLength);

// Web Audio: clips by id (mono 16-bit samples), players by id.
VELMORA_JS(audio_clip) void velmora_js_audio_clip(int id, const int16_t* samples, int count, int sampleRate);
VELMORA_JS(audio_play) void velmora_js_audio_play(int player, int clip, int loop, float volume);
VELMORA_JS(audio_stop) void velmora_js_audio_stop(int player);
VELMORA_JS(audio_volume) void velmora_js_audio_volume(int player, float volume);

// A reminder shown after delaySeconds when notifications are permitted; id 0 cancels.
VELMORA_JS(notify)
void velmora_js_notify(const char* title, int titleLength, const char* text, int textLength, double delaySeconds);
VELMORA_JS(notify_cancel) void velmora_js_notify_cancel();

// The local time of day in seconds since midnight, and a count of seconds
// that moves with the local time (the epoch's, shifted by the time zone).
VELMORA_JS(local_seconds) double velmora_js_local_seconds();
VELMORA_JS(local_seconds_steady) double velmora_js_local_seconds_steady();
}

namespace velmora {
// Floats per draw given to velmora_js_paint: texture id, the canvas transform
// a b c d e f, alpha, tint r g b, and 1 when the texture is a coverage mask.
inline constexpr int kDrawFloats = 13;
}  // namespace velmora
