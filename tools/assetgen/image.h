// Pictures of the asset generator: a float canvas drawn at a few samples per
// pixel and boxed down to the 24-bit image that goes into the BMP file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

struct Color {
  float r = 0, g = 0, b = 0;
};
inline Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color mix(Color a, Color b, float t) { return a * (1 - t) + b * t; }
// 0..255 components, as designers pick colours.
inline Color rgb(float r, float g, float b) { return {r / 255.f, g / 255.f, b / 255.f}; }

struct Vec {
  float x = 0, y = 0;
};

// The file form: 8-bit RGB, row 0 at the top.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;  // w * h * 3
  Image() = default;
  Image(int width, int height)
      : w(width), h(height), rgb(static_cast<size_t>(width * height * 3)) {}
  std::uint32_t pixel(int x, int y) const;
  void set(int x, int y, std::uint32_t c);
};

// 8-bit RGBA with straight alpha, row 0 at the top: desktop icons.
struct RgbaImage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;  // w * h * 4
};

// Uncompressed 24-bit bottom-up BMP with the 40-byte header.
std::string encodeBmp(const Image& img);
bool writeFile(const std::string& path, const std::string& bytes);

// Shaders get the sample position in output pixels.
using Shader = std::function<Color(float x, float y)>;
using Inside = std::function<bool(float x, float y)>;

// Black is transparent in the game, so every picture is drawn over black and
// anti-aliased edges fade to black by themselves when the samples are boxed.
class Canvas {
 public:
  // Shapes and shaders work in units of `unit` output pixels, so a picture
  // drawn for one size can be drawn sharp at another.
  Canvas(int w, int h, int samples = 4, float unit = 1.f);
  int width() const { return w_; }
  int height() const { return h_; }

  // Solid paint where inside() holds: replaces what is below (opaque parts).
  void fill(const Inside& inside, const Shader& shade);
  // Blends shade over what is there with the given opacity, where inside().
  void blend(const Inside& inside, const Shader& shade, float opacity);
  // Light added on top (glows, sparks, engine flames); no coverage.
  void add(const Shader& light);
  // Multiplies the colour where inside() (shadows, panel lines).
  void darken(const Inside& inside, float factor);

  // Boxes the samples down. Opaque pixels never come out as pure black, or
  // the game would punch a hole through them.
  Image resolve() const;
  // The same picture with black as transparency: covered samples are
  // opaque, and light over black (a glow) counts as premultiplied colour.
  RgbaImage resolveWithAlpha() const;

 private:
  template <class F>
  void each(F&& f);
  // The summed colour (each sample clamped) and coverage of output pixel
  // (x, y)'s samples.
  void boxSamples(int x, int y, Color& sum, float& cover) const;
  int w_, h_, s_;
  float scale_;  // canvas units per output pixel
  std::vector<Color> c_;
  std::vector<float> cover_;
};

// --- Shapes (in output pixels)
Inside polygon(std::vector<Vec> pts);
Inside circle(float cx, float cy, float r);
Inside ellipse(float cx, float cy, float rx, float ry);
Inside ring(float cx, float cy, float r0, float r1);
Inside capsule(Vec a, Vec b, float r);
Inside unite(Inside a, Inside b);
Inside subtract(Inside a, Inside b);
// Distance from p to the segment ab.
float segmentDistance(Vec p, Vec a, Vec b);
// Distance to the polygon's outline and the outline's outward normal there.
float edgeDistance(const std::vector<Vec>& pts, Vec p, Vec* normal);
std::vector<Vec> mirrorX(const std::vector<Vec>& half, float axis);

// --- Noise, seeded: the same picture on every run.
float valueNoise(float x, float y, std::uint32_t seed);
float fbm(float x, float y, std::uint32_t seed, int octaves);
std::uint32_t hash32(std::uint32_t v);

struct Rng {
  std::uint32_t state;
  explicit Rng(std::uint32_t seed) : state(seed ? seed : 1) {}
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float uniform() { return static_cast<float>(next() >> 8) / 16777216.f; }
  float range(float a, float b) { return a + (b - a) * uniform(); }
};

float smoothstep(float e0, float e1, float x);
float clamp01(float v);

}  // namespace gen
