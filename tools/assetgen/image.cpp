/*
 * Draws shapes on a supersampled float canvas and averages it down to 8-bit pictures. A Canvas
 * keeps several colour samples per pixel and a parallel cover array; fill sets both, while blend,
 * add and darken change colour only, so a glow does not count as solid. Shapes are yes-or-no tests
 * on a point in drawing units, and shaders give the colour at that same point. resolve yields a
 * picture in which pure black means empty, and resolveWithAlpha one with an alpha channel. The
 * noise depends only on position and seed, so it repeats exactly.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/common/bmp.h"

namespace gen {

// Packs the colour as 0xRRGGBB. Unlike set, this does no range check, so x and y must lie inside
// the picture.
std::uint32_t Image::pixel(int x, int y) const {
  const std::uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void Image::set(int x, int y, std::uint32_t c) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  std::uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
  p[0] = static_cast<std::uint8_t>(c >> 16);
  p[1] = static_cast<std::uint8_t>(c >> 8);
  p[2] = static_cast<std::uint8_t>(c);
}

std::string encodeBmp(const Image& img) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) pixels[static_cast<size_t>(y * img.w + x)] = img.pixel(x, y);
  return platform::encodeBmp24(img.w, img.h, pixels);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// unit is the number of output pixels per drawing unit, so one drawing fits several canvas sizes:
// with unit 2 the centre of pixel 10 lies at 10.5 / 2 = 5.25.
Canvas::Canvas(int w, int h, int samples, float unit)
    : w_(w),
      h_(h),
      s_(samples),
      scale_(1.f / unit),
      c_(static_cast<size_t>(w * h * samples * samples)),
      cover_(c_.size(), 0.f) {}

// Hands f the centre of each sample in drawing units and its index into c_ and cover_. With 4
// samples and unit 1 the first x is 0.5 / 4 = 0.125.
template <class F>
void Canvas::each(F&& f) {
  const int sw = w_ * s_;
  const int sh = h_ * s_;
  const float inv = 1.f / static_cast<float>(s_);
  for (int sy = 0; sy < sh; ++sy) {
    const float y = (static_cast<float>(sy) + 0.5f) * inv * scale_;
    for (int sx = 0; sx < sw; ++sx) {
      const float x = (static_cast<float>(sx) + 0.5f) * inv * scale_;
      f(x, y, static_cast<size_t>(sy * sw + sx));
    }
  }
}

void Canvas::fill(const Inside& inside, const Shader& shade) {
  each([&](float x, float y, size_t i) {
    if (!inside(x, y)) return;
    c_[i] = shade(x, y);
    cover_[i] = 1.f;
  });
}

void Canvas::blend(const Inside& inside, const Shader& shade, float opacity) {
  each([&](float x, float y, size_t i) {
    if (!inside(x, y)) return;
    c_[i] = mix(c_[i], shade(x, y), opacity);
  });
}

// Sums may pass 1 here; they are clamped only when the canvas is resolved.
void Canvas::add(const Shader& light) {
  each([&](float x, float y, size_t i) { c_[i] = c_[i] + light(x, y); });
}

void Canvas::darken(const Inside& inside, float factor) {
  each([&](float x, float y, size_t i) {
    if (inside(x, y)) c_[i] = c_[i] * factor;
  });
}

void Canvas::boxSamples(int x, int y, Color& sum, float& cover) const {
  const int sw = w_ * s_;
  for (int j = 0; j < s_; ++j) {
    for (int i = 0; i < s_; ++i) {
      const size_t k = static_cast<size_t>((y * s_ + j) * sw + x * s_ + i);
      // Clamping before averaging keeps one overbright sample from whitening its pixel: reds of 4,
      // 0, 0 and 0 average to 0.25, not 1.
      sum = sum + Color{clamp01(c_[k].r), clamp01(c_[k].g), clamp01(c_[k].b)};
      cover += cover_[k];
    }
  }
}

Image Canvas::resolve() const {
  Image img(w_, h_);
  const float n = static_cast<float>(s_ * s_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      Color sum;
      float cover = 0;
      boxSamples(x, y, sum, cover);
      auto q = [&](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v / n, 0.f, 1.f) * 255.f));
      };
      std::uint32_t r = q(sum.r), g = q(sum.g), b = q(sum.b);
      // Half the samples decide: with 16 per pixel, 8 filled ones make it solid, and solid black
      // is lifted to 2 so it is not taken for empty.
      if (cover / n >= 0.5f) {
        if (r + g + b == 0) r = g = b = 2;  // dark hull stays opaque
      } else if (std::max({r, g, b}) < 4) {
        // The last faint fringe of a glow would be drawn as a dark smudge
        // over whatever lies behind (only pure black is left out).
        r = g = b = 0;
      }
      img.set(x, y, (r << 16) | (g << 8) | b);
    }
  }
  return img;
}

RgbaImage Canvas::resolveWithAlpha() const {
  RgbaImage img{w_, h_, std::vector<std::uint8_t>(static_cast<size_t>(w_ * h_ * 4))};
  const float n = static_cast<float>(s_ * s_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      Color sum;
      float cover = 0;
      boxSamples(x, y, sum, cover);
      const Color mean = sum * (1.f / n);
      // The brightest channel counts as well as coverage, so a glow that was only added still
      // shows.
      const float alpha = std::max({cover / n, mean.r, mean.g, mean.b});
      auto q = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
      };
      std::uint8_t* p = &img.rgba[static_cast<size_t>((y * w_ + x) * 4)];
      // Colour is stored undiluted by alpha. A bare glow of mean (0.2, 0.1, 0) gets alpha 0.2 and
      // colour (1, 0.5, 0), which over black gives the same glow back. No channel exceeds alpha,
      // so the quotients stay within 1.
      const float k = alpha > 0 ? 1.f / alpha : 0.f;
      p[0] = q(mean.r * k);
      p[1] = q(mean.g * k);
      p[2] = q(mean.b * k);
      p[3] = q(alpha);
    }
  }
  return img;
}

Inside polygon(std::vector<Vec> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec& a = pts[i];
      const Vec& b = pts[j];
      // Even-odd rule: each edge crossed to the right of the point flips the result, so doubly
      // enclosed areas are holes. The first test rejects horizontal edges, which keeps the
      // division from meeting zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

Inside circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; };
}

Inside ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v < 1.f;
  };
}

// The inner edge belongs to the ring and the outer one does not, so a circle of radius r0 and this
// ring meet without gap or overlap.
Inside ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 >= r0 * r0 && d2 < r1 * r1;
  };
}

Inside capsule(Vec a, Vec b, float r) {
  return [=](float x, float y) { return segmentDistance({x, y}, a, b) < r; };
}

Inside unite(Inside a, Inside b) {
  return [=](float x, float y) { return a(x, y) || b(x, y); };
}

Inside subtract(Inside a, Inside b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

float segmentDistance(Vec p, Vec a, Vec b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.f;
  // Past either end the nearest point is the end itself; a segment of zero length measures to a.
  t = std::clamp(t, 0.f, 1.f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Gives the unsigned distance to the closed outline, the same inside and out, and optionally the
// outward unit normal of the nearest edge. On a tie the earlier edge wins.
float edgeDistance(const std::vector<Vec>& pts, Vec p, Vec* normal) {
  float best = 1e9f;
  // Winding decides which side is out, so the normal is right either way.
  float area = 0;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
    area += (pts[j].x - pts[i].x) * (pts[j].y + pts[i].y);
  const float side = area > 0 ? 1.f : -1.f;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const float d = segmentDistance(p, pts[j], pts[i]);
    if (d < best) {
      best = d;
      if (normal) {
        float nx = pts[i].y - pts[j].y, ny = -(pts[i].x - pts[j].x);
        const float len = std::sqrt(nx * nx + ny * ny);
        if (len > 0) {
          nx /= len;
          ny /= len;
        }
        *normal = {nx * side, ny * side};
      }
    }
  }
  return best;
}

std::vector<Vec> mirrorX(const std::vector<Vec>& half, float axis) {
  std::vector<Vec> all = half;
  // Walking back in reverse continues the outline as a single loop. Points exactly on the axis are
  // skipped so they do not appear twice; with axis 32, x = 20 becomes 44.
  for (size_t i = half.size(); i-- > 0;) {
    if (half[i].x == axis) continue;
    all.push_back({2 * axis - half[i].x, half[i].y});
  }
  return all;
}

std::uint32_t hash32(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

namespace {
float lattice(int x, int y, std::uint32_t seed) {
  const std::uint32_t h = hash32(static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                                 hash32(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77u));
  // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
  return static_cast<float>(h >> 8) / 16777216.f;
}
}  // namespace

float valueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // Easing makes the slope zero at lattice points, so neighbouring cells join without a crease.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Dividing by the summed amplitudes keeps the range of a single octave: two octaves weigh 0.5 and
// 0.25 and are divided by 0.75. octaves must be at least 1, or this is 0 / 0.
float fbm(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
    norm += amp;
    amp *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return sum / norm;
}

float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace gen
