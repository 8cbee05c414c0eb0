#pragma once
// Small value types shared by every layer: points, colours, rectangles.

#include <cmath>

namespace velmora {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Colour with straight (not premultiplied) alpha, each channel 0..1.
// Alpha may exceed 1 (a fade that overshoots); drawing clamps it.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(Color a, Color b) = default;
};

// Colour from 0..255 channels.
constexpr Color Rgb(int r, int g, int b, int a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

struct Rect {
  float x = 0;  // left
  float y = 0;  // bottom (y up) or top (y down), as the user of the rect says
  float w = 0;
  float h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace velmora
