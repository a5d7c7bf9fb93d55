#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "assets/asset_files.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "font.h"

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;
// Light falls from the top left of every file picture.
constexpr float kLightX = -0.6f, kLightY = -0.8f;

struct V3 {
  float x, y, z;
};
// Divides by the length without a check, so the vector must not be zero. Both uses below pass
// fixed, non-zero directions.
V3 normalized(V3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}

const Color kWhite{1, 1, 1};

// Lit surface of a curved body with normal n (z toward the viewer): diffuse,
// a hard specular spot and a cool rim light that separates it from space.
Color curvedLight(V3 n, Color base, float specular = 0.5f, float shine = 24.f,
                  Color rim = rgb(60, 90, 140)) {
  // Direction toward the light. y grows downward, so the negative x and y place it at the top
  // left, and the positive z in front of the picture.
  const V3 l = normalized({-0.45f, -0.6f, 0.66f});
  // The halfway vector between the light and the viewer at (0, 0, 1). The specular spot sits where
  // the normal lines up with it, and a higher shine makes the spot smaller.
  const V3 h = normalized({l.x, l.y, l.z + 1.f});
  const float diff = std::max(0.f, n.x * l.x + n.y * l.y + n.z * l.z);
  const float sp = std::pow(std::max(0.f, n.x * h.x + n.y * h.y + n.z * h.z), shine) * specular;
  // The cube keeps the rim light at the outline: 0 where the surface faces the viewer, 0.125 at
  // n.z 0.5 and 1 at the edge.
  const float rimT = std::pow(1.f - std::clamp(n.z, 0.f, 1.f), 3.f);
  // The dark side keeps 0.16 of the base colour, so a body does not vanish against space. Full
  // light gives 1.11 of it, so results can lie above 1.
  return base * (0.16f + 0.95f * diff) + kWhite * sp + rim * rimT;
}

Shader sphereShader(float cx, float cy, float r, Color base, float specular = 0.5f,
                    float shine = 24.f, Color rim = rgb(60, 90, 140)) {
  // Treats the position as a point on a unit sphere seen from the front and finds z from what x
  // and y leave of the length 1. The max guards samples a little outside the radius, where the
  // root would otherwise be of a negative number.
  return [=](float x, float y) {
    const float nx = (x - cx) / r, ny = (y - cy) / r;
    const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
    return curvedLight({nx, ny, nz}, base, specular, shine, rim);
  };
}

// A rounded tube along ab, lit as a cylinder.
Shader tubeShader(Vec a, Vec b, float r, Color base, float specular = 0.6f) {
  return [=](float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // Position of the nearest point on the axis, 0 at a and 1 at b. Clamping it makes the ends
    // shade like half balls, which suits the capsule shapes this fills. If a and b coincide, t is
    // 0 and the tube shades as a ball.
    float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float nx = (x - a.x - t * dx) / r, ny = (y - a.y - t * dy) / r;
    const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
    return curvedLight({nx, ny, nz}, base, specular, 30.f);
  };
}

// Flat armour plate with a bevelled rim: the rim facing the light catches
// it, the far rim falls into shadow, the plate carries a faint grain.
Shader plateShader(std::vector<Vec> pts, Color base, float bevel, std::uint32_t seed,
                   float grain = 0.18f) {
  // The height range is found once here rather than at every sample. The returned shader owns
  // copies of the points and of all the numbers, so it stays valid after this call.
  float y0 = 1e9f, y1 = -1e9f;
  for (const Vec& p : pts) {
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return [=](float x, float y) {
    Vec n;
    const float d = edgeDistance(pts, {x, y}, &n);
    // 1 at the edge, falling to 0 at the bevel's depth: with a bevel of 3.2 a point 1.6 inside
    // gets 0.5.
    const float t = clamp01(1.f - d / bevel);
    // Positive where the edge faces the light. An outward normal of (0, -1) on a top edge gives
    // 0.8, and the bottom edge gives -0.8, which darkens the rim below.
    const float lit = n.x * kLightX + n.y * kLightY;
    // The plate runs from 1.12 of its colour at the top to 0.72 at the bottom. The lower limit of
    // 1 on the height keeps a very flat outline from dividing by zero.
    const float grad = 1.12f - 0.4f * clamp01((y - y0) / std::max(1.f, y1 - y0));
    // Noise of 0.5 gives a factor of exactly 1, so a stronger grain roughens the plate without
    // making it lighter or darker on average.
    const float g = (1.f - grain / 2) + grain * fbm(x * 0.4f, y * 0.4f, seed, 3);
    Color c = base * ((1.f + 0.85f * lit * t) * grad * g);
    // A bright hairline within 0.6 of the outline, on edges that face the light.
    if (d < 0.6f && lit > 0) c = c + kWhite * (0.45f * lit);
    return c;
  };
}

void plate(Canvas& c, const std::vector<Vec>& pts, Color base, float bevel, std::uint32_t seed) {
  c.fill(polygon(pts), plateShader(pts, base, bevel, seed));
}

// Light that falls off to exactly nothing at radius r.
Shader glow(float cx, float cy, float r, Color col, float power = 2.f) {
  return [=](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
    // Must return before the power: past the radius 1 - d is negative, and a fractional power of
    // that is not a number. Inside, a power of 2 leaves a quarter of the light at half the radius.
    if (d >= 1.f) return Color{};
    return col * std::pow(1.f - d, power);
  };
}

Shader glowEllipse(float cx, float cy, float rx, float ry, Color col, float power = 2.f) {
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    const float d = std::sqrt(u * u + v * v);
    if (d >= 1.f) return Color{};
    return col * std::pow(1.f - d, power);
  };
}

Shader glowSegment(Vec a, Vec b, float r, Color col, float power = 2.f) {
  // Distance to the whole segment rather than to a point, so the light has the same strength along
  // the line and round ends.
  return [=](float x, float y) {
    const float d = segmentDistance({x, y}, a, b) / r;
    if (d >= 1.f) return Color{};
    return col * std::pow(1.f - d, power);
  };
}

// A small light: hot core and coloured halo.
void lamp(Canvas& c, float x, float y, float r, Color col) {
  c.add(glow(x, y, r, col, 2.f));
  c.add(glow(x, y, r * 0.35f, mix(col, kWhite, 0.6f), 1.5f));
}

// Glass canopy: deep at the bottom, bright at the top, with a glint.
void canopy(Canvas& c, float cx, float cy, float rx, float ry, Color tint) {
  c.fill(ellipse(cx, cy, rx, ry), [=](float x, float y) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
    // 0 at the top of the glass and 1 at the bottom, used to run from the lightened tint to a
    // quarter of it.
    const float t = clamp01((y - (cy - ry)) / (2 * ry));
    Color base = mix(mix(tint, kWhite, 0.35f), tint * 0.25f, t);
    // The normal is flattened and its z kept at 0.5 or more, so the rim light stays at an eighth
    // or less and the glass does not get a bright border. The vector is not of unit length, and
    // curvedLight takes it as it is.
    return curvedLight({nx * 0.7f, ny * 0.7f, std::max(nz, 0.5f)}, base, 0.9f, 40.f, tint * 0.4f);
  });
}

// Since y grows downward, a positive angle turns clockwise on the picture: the point right of the
// centre goes to below it at 90 degrees.
Vec rotated(Vec p, float deg, Vec centre) {
  const float a = deg * kPi / 180.f;
  const float cs = std::cos(a), sn = std::sin(a);
  const float x = p.x - centre.x, y = p.y - centre.y;
  return {centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
}

std::vector<Vec> rotatedAll(const std::vector<Vec>& pts, float deg, Vec centre) {
  std::vector<Vec> out;
  for (const Vec& p : pts) out.push_back(rotated(p, deg, centre));
  return out;
}

// The first corner lies at startDeg, counted from the right. Eight corners from 22.5 degrees give
// an octagon with level top and bottom and upright sides.
std::vector<Vec> regular(int n, float cx, float cy, float r, float startDeg) {
  std::vector<Vec> pts;
  for (int i = 0; i < n; ++i) {
    const float a =
        (startDeg + 360.f * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.f;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return pts;
}

// Darkens what is already painted, so a seam has to follow the plate it runs across.
void seam(Canvas& c, Vec a, Vec b, float factor = 0.55f, float width = 0.35f) {
  c.darken(capsule(a, b, width), factor);
}

// --- The player's ship: a silver interceptor with blue wings, nose up,
// designed on a 64-pixel square.
Canvas shipCanvas(int size) {
  // The last argument scales the design, so the coordinates below stay in the 64 unit square for
  // any size; at size 128 each unit covers two pixels.
  Canvas c(size, size, 4, static_cast<float>(size) / 64.f);
  // Just the right half is listed, from nose to tail. mirrorX adds the left half about the axis x
  // = 32, so the first and last points sit on that axis.
  const std::vector<Vec> hull = mirrorX({{32, 2},
                                         {34.5f, 9},
                                         {36, 18},
                                         {37.5f, 26},
                                         {41, 31},
                                         {53, 40},
                                         {60, 47},
                                         {60.5f, 52},
                                         {57, 54},
                                         {45, 51},
                                         {41, 51},
                                         {40, 58},
                                         {36.5f, 61},
                                         {32, 59}},
                                        32);
  plate(c, hull, rgb(190, 200, 218), 3.2f, 11);
  // Wing armour in the ship's blue.
  for (float side : {1.f, -1.f}) {
    // Mirrors x about the ship's axis: sx(40) is 40 on the right side and 24 on the left. Both
    // wings are built from the same numbers this way.
    auto sx = [&](float x) { return 32 + side * (x - 32); };
    std::vector<Vec> wing = {{sx(40), 33},       {sx(53), 41.5f}, {sx(58.5f), 47},
                             {sx(58.5f), 50.5f}, {sx(46), 48},    {sx(40), 47}};
    c.fill(polygon(wing), plateShader(wing, rgb(45, 95, 200), 1.8f, 12));
    seam(c, {sx(41), 40}, {sx(55), 47.5f});
    // Wing-tip lights, green on the right and red on the left.
    c.add(glow(sx(59), 49.5f, 3.f, side > 0 ? rgb(90, 255, 140) : rgb(255, 80, 80)));
  }
  // Spine and intakes.
  seam(c, {32, 31}, {32, 55});
  seam(c, {29, 34}, {27, 50});
  seam(c, {35, 34}, {37, 50});
  canopy(c, 32, 20, 3.4f, 7.5f, rgb(70, 200, 255));
  // Engines: dark nozzles with blue-white exhaust behind (below) them.
  for (float x : {28.5f, 35.5f}) {
    // The dark nozzle is filled before its exhaust, because the glow adds light to whatever lies
    // below it.
    c.fill(ellipse(x, 57.5f, 2.4f, 2.f), [](float, float) { return rgb(40, 45, 60); });
    c.add(glowEllipse(x, 60.f, 3.2f, 4.5f, rgb(90, 170, 255), 1.6f));
    c.add(glowEllipse(x, 59.f, 1.4f, 2.2f, rgb(220, 240, 255), 1.2f));
  }
  return c;
}

Image playerShip() { return shipCanvas(64).resolve(); }

// --- Enemy ships. All point up in their files; the game turns them to face
// left (or to their heading).
Image singleGun() {
  Canvas c(48, 48);
  c.fill(capsule({24, 1.5f}, {24, 12}, 1.4f),
         tubeShader({24, 1.5f}, {24, 12}, 1.4f, rgb(150, 150, 160)));
  const std::vector<Vec> hull = mirrorX({{24, 7},
                                         {26.5f, 12},
                                         {27.5f, 18},
                                         {30, 21},
                                         {39, 13},
                                         {43, 11.5f},
                                         {42, 18},
                                         {33.5f, 31},
                                         {34, 40},
                                         {30, 44},
                                         {27, 42},
                                         {24, 45}},
                                        24);
  plate(c, hull, rgb(175, 45, 52), 2.4f, 21);
  for (float side : {1.f, -1.f}) {
    auto sx = [&](float x) { return 24 + side * (x - 24); };
    seam(c, {sx(29), 22}, {sx(40), 14});
    lamp(c, sx(42), 13.f, 2.6f, rgb(255, 170, 60));
  }
  seam(c, {24, 30}, {24, 42});
  canopy(c, 24, 21, 2.6f, 4.8f, rgb(255, 160, 40));
  c.add(glowEllipse(24, 45.5f, 4.f, 3.f, rgb(255, 120, 40), 1.5f));
  c.add(glow(24, 44.5f, 1.8f, rgb(255, 240, 200), 1.2f));
  return c.resolve();
}

Image twinGun() {
  Canvas c(48, 48);
  const Color olive = rgb(112, 145, 62);
  for (float x : {10.5f, 37.5f}) {
    c.fill(capsule({x, 2}, {x, 10}, 1.5f), tubeShader({x, 2}, {x, 10}, 1.5f, rgb(150, 155, 150)));
  }
  const std::vector<Vec> wing = {{12, 21}, {36, 21}, {36, 33}, {12, 33}};
  plate(c, wing, olive * 0.8f, 1.5f, 31);
  for (float x : {10.5f, 37.5f}) {
    c.fill(capsule({x, 10}, {x, 37}, 5.f), tubeShader({x, 10}, {x, 37}, 5.f, olive * 0.85f));
    seam(c, {x - 4.5f, 24}, {x + 4.5f, 24});
    c.add(glowEllipse(x, 42.f, 3.5f, 3.5f, rgb(210, 255, 80), 1.5f));
    c.add(glow(x, 41.f, 1.6f, rgb(250, 255, 210), 1.2f));
  }
  c.fill(ellipse(24, 25, 8.5f, 18.f), [](float x, float y) {
    const float nx = (x - 24) / 8.5f, ny = (y - 25) / 18.f;
    const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
    return curvedLight({nx, ny * 0.6f, nz}, rgb(128, 165, 70), 0.5f, 20.f);
  });
  seam(c, {17, 30}, {31, 30});
  canopy(c, 24, 15, 3.6f, 5.f, rgb(120, 255, 150));
  lamp(c, 24, 38.f, 2.5f, rgb(255, 230, 80));
  return c.resolve();
}

Image eightWayGun() {
  Canvas c(32, 32);
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 45.f * kPi / 180.f;
    const Vec from{16 + std::cos(a) * 8.f, 16 + std::sin(a) * 8.f};
    const Vec to{16 + std::cos(a) * 15.f, 16 + std::sin(a) * 15.f};
    c.fill(capsule(from, to, 1.7f), tubeShader(from, to, 1.7f, rgb(165, 165, 180)));
    c.add(glow(to.x, to.y, 1.8f, rgb(255, 90, 70), 1.5f));
  }
  const auto oct = regular(8, 16, 16, 11.f, 22.5f);
  plate(c, oct, rgb(115, 118, 138), 2.4f, 41);
  c.fill(ring(16, 16, 6.2f, 7.f), [](float, float) { return rgb(55, 55, 70); });
  c.fill(circle(16, 16, 5.f), sphereShader(16, 16, 5.f, rgb(200, 30, 30), 0.9f, 30.f));
  c.add(glow(16, 16, 7.f, rgb(255, 60, 40), 2.5f));
  return c.resolve();
}

Image aimer() {
  Canvas c(48, 48);
  const std::vector<Vec> hull = mirrorX(
      {{24, 4}, {29, 8}, {35, 15}, {44, 28}, {46.5f, 38}, {41, 36}, {34, 40}, {29, 38}, {24, 44}},
      24);
  plate(c, hull, rgb(125, 62, 178), 2.6f, 51);
  for (float side : {1.f, -1.f}) {
    auto sx = [&](float x) { return 24 + side * (x - 24); };
    seam(c, {sx(31), 14}, {sx(43), 33});
    seam(c, {sx(28), 32}, {sx(38), 37});
    lamp(c, sx(45.5f), 36.f, 2.4f, rgb(160, 255, 120));
  }
  // The targeting eye.
  c.fill(circle(24, 22, 7.5f), [](float, float) { return rgb(45, 25, 65); });
  c.fill(circle(24, 22, 6.f),
         sphereShader(24, 22, 6.f, rgb(60, 230, 90), 1.f, 40.f, rgb(20, 120, 40)));
  c.fill(circle(24.6f, 22.8f, 2.f), [](float, float) { return rgb(10, 40, 18); });
  c.add(glow(24, 22, 9.f, rgb(60, 200, 80) * 0.6f, 2.f));
  c.add(glowEllipse(24, 44.f, 3.5f, 3.f, rgb(220, 120, 255), 1.5f));
  return c.resolve();
}

Image mine() {
  Canvas c(64, 64);
  const int spikes = 10;
  for (int k = 0; k < spikes; ++k) {
    const float a = (static_cast<float>(k) * 360.f / spikes + 9.f) * kPi / 180.f;
    const float w = 0.2f;
    std::vector<Vec> tri = {{32 + std::cos(a - w) * 15.f, 32 + std::sin(a - w) * 15.f},
                            {32 + std::cos(a) * 30.5f, 32 + std::sin(a) * 30.5f},
                            {32 + std::cos(a + w) * 15.f, 32 + std::sin(a + w) * 15.f}};
    plate(c, tri, rgb(150, 145, 150), 1.6f, 61 + static_cast<std::uint32_t>(k));
    c.add(glow(32 + std::cos(a) * 29.f, 32 + std::sin(a) * 29.f, 2.2f, rgb(255, 70, 50), 1.5f));
  }
  c.fill(circle(32, 32, 17.f), [](float x, float y) {
    const float nx = (x - 32) / 17.f, ny = (y - 32) / 17.f;
    const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
    const float band = std::fabs(ny) < 0.09f ? 0.6f : 1.f;
    return curvedLight({nx, ny, nz}, rgb(110, 100, 108) * band, 0.6f, 22.f, rgb(120, 40, 40));
  });
  for (int k = 0; k < 8; ++k) {
    const float a = (static_cast<float>(k) * 45.f + 22.5f) * kPi / 180.f;
    c.fill(circle(32 + std::cos(a) * 11.f, 32 + std::sin(a) * 11.f, 1.1f),
           [](float, float) { return rgb(200, 195, 200); });
  }
  c.fill(circle(32, 32, 4.5f), sphereShader(32, 32, 4.5f, rgb(230, 30, 20), 1.f, 30.f));
  c.add(glow(32, 32, 10.f, rgb(255, 60, 30) * 0.8f, 2.f));
  return c.resolve();
}

Image homingMine() {
  Canvas c(32, 32);
  const std::vector<Vec> blade = {{13, 14}, {13.5f, 7}, {17, 1.5f}, {20.5f, 4}, {19, 12}};
  for (int k = 0; k < 3; ++k) {
    auto b = rotatedAll(blade, static_cast<float>(k) * 120.f, {16, 16});
    plate(c, b, rgb(215, 160, 45), 1.6f, 71 + static_cast<std::uint32_t>(k));
    const Vec tip = rotated({18.5f, 3.f}, static_cast<float>(k) * 120.f, {16, 16});
    c.add(glow(tip.x, tip.y, 2.4f, rgb(255, 220, 120), 1.5f));
  }
  c.fill(circle(16, 16, 5.5f), sphereShader(16, 16, 5.5f, rgb(120, 100, 80), 0.6f));
  c.fill(circle(16, 16, 3.f), [](float, float) { return rgb(255, 240, 170); });
  c.add(glow(16, 16, 8.f, rgb(255, 190, 60), 2.f));
  return c.resolve();
}

Image homingShip() {
  Canvas c(32, 32);
  const std::vector<Vec> hull = mirrorX({{16, 1.5f},
                                         {17.8f, 9},
                                         {18.8f, 17},
                                         {25, 23},
                                         {26.5f, 28.5f},
                                         {19.5f, 26.5f},
                                         {18, 29.5f},
                                         {16, 28.5f}},
                                        16);
  plate(c, hull, rgb(205, 205, 215), 1.8f, 81);
  std::vector<Vec> stripe = {{15, 14}, {17, 14}, {17.5f, 26}, {14.5f, 26}};
  c.blend(
      polygon(stripe), [](float, float) { return rgb(200, 40, 40); }, 0.85f);
  for (float side : {1.f, -1.f}) {
    auto sx = [&](float x) { return 16 + side * (x - 16); };
    seam(c, {sx(20), 18}, {sx(27), 26});
  }
  canopy(c, 16, 10.5f, 1.5f, 3.2f, rgb(255, 70, 60));
  c.add(glowEllipse(16, 30.5f, 3.f, 3.f, rgb(255, 140, 50), 1.4f));
  c.add(glow(16, 29.5f, 1.4f, rgb(255, 250, 220), 1.2f));
  return c.resolve();
}

Image dodger() {
  Canvas c(48, 48);
  for (float x : {7.5f, 40.5f}) {
    c.fill(capsule({x, 2}, {x, 10}, 1.4f), tubeShader({x, 2}, {x, 10}, 1.4f, rgb(160, 160, 170)));
  }
  const std::vector<Vec> hull = mirrorX({{24, 15},
                                         {30, 13},
                                         {37, 9},
                                         {42, 5},
                                         {45, 6},
                                         {45.5f, 15},
                                         {42, 27},
                                         {34, 37},
                                         {28, 41},
                                         {24, 42}},
                                        24);
  plate(c, hull, rgb(38, 150, 148), 2.6f, 91);
  for (float side : {1.f, -1.f}) {
    auto sx = [&](float x) { return 24 + side * (x - 24); };
    seam(c, {sx(27), 20}, {sx(41), 10});
    seam(c, {sx(29), 33}, {sx(41), 22});
    lamp(c, sx(43.5f), 8.f, 2.6f, rgb(255, 80, 220));
    c.add(glowEllipse(sx(34), 39.f, 3.f, 2.6f, rgb(120, 255, 240), 1.5f));
  }
  canopy(c, 24, 26, 4.f, 6.f, rgb(255, 90, 230));
  return c.resolve();
}

Image carrier() {
  Canvas c(128, 128);
  const Vec m{64, 64};
  // Docking arms with their pads.
  for (int k = 0; k < 4; ++k) {
    const float a = (45.f + 90.f * static_cast<float>(k)) * kPi / 180.f;
    const Vec end{m.x + std::cos(a) * 54.f, m.y + std::sin(a) * 54.f};
    c.fill(capsule(m, end, 6.5f), tubeShader(m, end, 6.5f, rgb(125, 130, 145)));
    c.fill(circle(end.x, end.y, 8.5f), sphereShader(end.x, end.y, 8.5f, rgb(140, 145, 160), 0.5f));
    c.fill(ring(end.x, end.y, 4.f, 5.2f), [](float, float) { return rgb(50, 50, 60); });
    lamp(c, end.x, end.y, 4.f, rgb(255, 150, 50));
  }
  // Main hull: a bevelled octagon with grime.
  const auto hull = regular(8, 64, 64, 45.f, 22.5f);
  c.fill(polygon(hull), [sh = plateShader(hull, rgb(125, 135, 158), 5.f, 101, 0.3f)](
                            float x, float y) { return sh(x, y); });
  const auto inner = regular(8, 64, 64, 36.f, 22.5f);
  for (size_t i = 0; i < inner.size(); ++i) {
    seam(c, inner[i], inner[(i + 1) % inner.size()], 0.6f, 0.5f);
    seam(c, inner[i], hull[i], 0.6f, 0.45f);
  }
  // Windows along the outer deck.
  for (int k = 0; k < 24; ++k) {
    const float a = (static_cast<float>(k) * 15.f + 7.5f) * kPi / 180.f;
    c.add(glow(64 + std::cos(a) * 40.5f, 64 + std::sin(a) * 40.5f, 1.8f, rgb(255, 210, 120), 1.3f));
  }
  // Hangar mouth: where the darts come out.
  const std::vector<Vec> bay = {{54, 93}, {74, 93}, {76, 104}, {52, 104}};
  c.fill(polygon(bay), [](float, float y) {
    return mix(rgb(60, 30, 20), rgb(25, 15, 15), clamp01((y - 93) / 11));
  });
  c.add(glowEllipse(64, 101, 12.f, 4.f, rgb(255, 120, 40), 1.5f));
  // Inner ring and the command dome.
  c.fill(ring(64, 64, 20.f, 26.f), [](float x, float y) {
    const float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
    const float t = (d - 20.f) / 6.f;
    const float nx = (x - 64) / d, ny = (y - 64) / d;
    const float lit = (nx * kLightX + ny * kLightY) * (1 - 2 * t);
    return rgb(90, 96, 118) * (1.f + 0.6f * lit);
  });
  for (int k = 0; k < 12; ++k) {
    const float a = static_cast<float>(k) * 30.f * kPi / 180.f;
    c.add(glow(64 + std::cos(a) * 23.f, 64 + std::sin(a) * 23.f, 2.f, rgb(90, 200, 255), 1.3f));
  }
  c.fill(circle(64, 64, 17.f),
         sphereShader(64, 64, 17.f, rgb(50, 110, 190), 1.f, 40.f, rgb(80, 160, 255)));
  c.add(glow(64, 64, 10.f, rgb(120, 200, 255) * 0.35f, 1.5f));
  return c.resolve();
}

Image fanShooter() {
  Canvas c(32, 32);
  const std::vector<Vec> hull = mirrorX({{16, 1.5f},
                                         {17.6f, 8},
                                         {18.5f, 15},
                                         {22, 12.5f},
                                         {25, 3},
                                         {28, 4.5f},
                                         {28.5f, 17},
                                         {23, 25.5f},
                                         {19, 28.5f},
                                         {16, 27.5f}},
                                        16);
  plate(c, hull, rgb(195, 55, 155), 1.8f, 111);
  for (float side : {1.f, -1.f}) {
    auto sx = [&](float x) { return 16 + side * (x - 16); };
    lamp(c, sx(26.5f), 4.5f, 2.2f, rgb(255, 200, 255));
    seam(c, {sx(18), 18}, {sx(24), 18});
  }
  lamp(c, 16, 3.f, 2.2f, rgb(255, 200, 255));
  c.fill(circle(16, 19, 3.f), sphereShader(16, 19, 3.f, rgb(255, 150, 220), 1.f));
  c.add(glowEllipse(16, 29.5f, 3.5f, 2.5f, rgb(255, 120, 230), 1.5f));
  return c.resolve();
}

Image sphere() {
  Canvas c(64, 64);
  c.add(glow(32, 32, 31.5f, rgb(120, 70, 255) * 0.55f, 2.2f));
  c.fill(circle(32, 32, 25.f), [](float x, float y) {
    const float nx = (x - 32) / 25.f, ny = (y - 32) / 25.f;
    const float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
    Color c = curvedLight({nx, ny, nz}, rgb(75, 55, 120), 0.7f, 28.f, rgb(140, 90, 255));
    // Energy veins under the shell.
    const float v = std::fabs(fbm(x * 0.16f, y * 0.16f, 121, 4) - 0.5f);
    c = c + rgb(190, 120, 255) * (smoothstep(0.035f, 0.f, v) * 0.8f * nz);
    // The glowing belt.
    const float belt = smoothstep(0.16f, 0.05f, std::fabs(ny + 0.05f * nx));
    return c + rgb(120, 230, 255) * (belt * (0.4f + 0.6f * nz));
  });
  c.add(glowEllipse(32, 32, 29.f, 6.f, rgb(80, 200, 255) * 0.5f, 2.f));
  return c.resolve();
}

// --- Asteroids: lumpy outline, lit as a rough ball, pitted with craters.
struct Crater {
  // Centre and radius in pixels of the finished rock.
  float x, y, r;
};

// Craters spread over the inner part of the rock, where they read as pits
// rather than bites out of the outline.
std::vector<Crater> scatterCraters(Rng& rng, int count, float cx, float cy, float R) {
  std::vector<Crater> craters;
  for (int i = 0; i < count; ++i) {
    const float a = rng.range(0, 2 * kPi), d = std::sqrt(rng.uniform()) * R * 0.62f;
    craters.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d, rng.range(0.1f, 0.24f) * R});
  }
  return craters;
}

Image asteroid(int size, std::uint32_t seed, Color tint, int craterCount, float lump) {
  Canvas c(size, size);
  const float cx = static_cast<float>(size) / 2, cy = cx;
  const float R = cx - 1.5f;
  Rng rng(seed);
  float amp[5], phase[5];
  for (int i = 0; i < 5; ++i) {
    amp[i] = rng.range(0.3f, 1.f) * lump / static_cast<float>(i + 1);
    phase[i] = rng.range(0, 2 * kPi);
  }
  auto radius = [=](float a) {
    float r = 1.f;
    for (int i = 0; i < 5; ++i) r += amp[i] * std::sin(static_cast<float>(i + 2) * a + phase[i]);
    return R * (0.86f + 0.14f * r) - 0.0f;
  };
  const std::vector<Crater> craters = scatterCraters(rng, craterCount, cx, cy, R);
  const float scale = 4.f / static_cast<float>(size);
  auto inside = [=](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) < radius(std::atan2(dy, dx));
  };
  c.fill(inside, [=](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float rr = radius(std::atan2(dy, dx));
    float nx = dx / rr, ny = dy / rr;
    // Surface bumps from the noise's slope: a few big lumps and a fine grit.
    const float e = 0.5f;
    auto lumps = [&](float u, float v) { return fbm(u * scale, v * scale, seed, 3); };
    auto grit = [&](float u, float v) { return fbm(u * 0.45f, v * 0.45f, seed + 7, 2); };
    const float h0 = lumps(x, y);
    nx -= (lumps(x + e, y) - lumps(x - e, y)) / (2 * e) * static_cast<float>(size) * 0.22f;
    ny -= (lumps(x, y + e) - lumps(x, y - e)) / (2 * e) * static_cast<float>(size) * 0.22f;
    nx -= (grit(x + e, y) - grit(x - e, y)) / (2 * e) * 0.5f;
    ny -= (grit(x, y + e) - grit(x, y - e)) / (2 * e) * 0.5f;
    float shade = 1.f;
    for (const Crater& k : craters) {
      const float kx = x - k.x, ky = y - k.y;
      const float d = std::sqrt(kx * kx + ky * ky) / k.r;
      if (d < 1.f) {  // the bowl leans toward its centre
        nx -= kx / k.r * 1.1f;
        ny -= ky / k.r * 1.1f;
        shade *= 0.72f;
      } else if (d < 1.35f) {  // the raised lip
        const float t = (1.35f - d) / 0.35f;
        nx += kx / (d * k.r) * 0.7f * t;
        ny += ky / (d * k.r) * 0.7f * t;
      }
    }
    const float l2 = nx * nx + ny * ny;
    const float nz = l2 < 1 ? std::sqrt(1 - l2) : 0.f;
    const float len = std::sqrt(l2 + nz * nz);
    const V3 n{nx / len, ny / len, nz / len};
    const Color base = tint * ((0.75f + 0.5f * h0) * shade);
    return curvedLight(n, base, 0.12f, 10.f, rgb(45, 45, 58));
  });
  return c.resolve();
}

// --- Bonuses: a dark letter on a bright glossy disc, the strongest
// contrast there is, so the letter reads at a glance; a thin dark outline
// keeps the disc apart from a bright cloud behind it.
const Color kInk = rgb(14, 16, 34);

void badge(Canvas& c, Color tint) {
  // The dark disc is 1.2 pixels larger than the one on top of it, and that margin is the outline.
  c.fill(circle(16, 16, 15.8f), [](float, float) { return kInk; });
  c.fill(circle(16, 16, 14.6f), [=](float x, float y) {
    const float nx = (x - 16) / 14.6f, ny = (y - 16) / 14.6f;
    const float d = std::sqrt(nx * nx + ny * ny);
    // Bezel: a torus cross-section between radii 0.84 and 1.
    const float t = (d - 0.92f) / 0.08f;
    const float k = std::sqrt(std::max(0.f, 1.f - t * t));
    // The lower limit on d avoids dividing by zero at the centre. Inside 0.84 the normal makes no
    // sense, but the face filled next has a radius of 12.4, about 0.85 of this disc, and covers
    // that part.
    const V3 n{nx / std::max(d, 1e-3f) * t, ny / std::max(d, 1e-3f) * t, k};
    return curvedLight(n, mix(tint, kWhite, 0.55f), 0.9f, 30.f, tint * 0.5f);
  });
  c.fill(circle(16, 16, 12.4f), [=](float x, float y) {
    const float t = clamp01((y - 4) / 24);
    const float r = std::sqrt((x - 16) * (x - 16) + (y - 16) * (y - 16)) / 12.4f;
    return mix(mix(tint, kWhite, 0.45f), tint * 0.9f, t) * (1.f - 0.12f * r * r);
  });
}

void gloss(Canvas& c) {
  // Meant to be called last, since the faint highlight has to lie over the letter as well as the
  // disc.
  c.blend(
      ellipse(13, 9.5f, 7.5f, 4.f),
      [](float, float y) { return mix(kWhite, rgb(200, 220, 255), clamp01((y - 6) / 7)); }, 0.3f);
}

void stampText(Canvas& c, const std::string& utf8, int px, float cx, float cy, Color top,
               Color bottom) {
  const int ss = 4;
  // Rendered at four times the size, so the edges stay smooth when the canvas samples the letter.
  const Mask m = renderText(Face::Bold, px * ss, utf8);
  int x0, y0, x1, y1;
  m.inkBounds(x0, y0, x1, y1);
  // Text without ink has empty bounds, and then there is nothing to centre.
  if (x1 < x0) return;
  // Centres the ink itself, not the advance width. Ink from column 10 to 29 has its middle at 40 /
  // 8 = 5 pixels, so for cx 16 the text starts at 11.
  const float ox = cx - static_cast<float>(x0 + x1 + 1) / (2.f * ss);
  const float oy = cy - static_cast<float>(y0 + y1 + 1) / (2.f * ss);
  const float h = static_cast<float>(y1 - y0 + 1) / ss;
  const float top0 = oy + static_cast<float>(y0) / ss;
  // Turns a canvas position into a position in the enlarged mask. The half accounts for samples
  // lying at pixel centres.
  auto at = [=](float x, float y) { return m.sample((x - ox) * ss - 0.5f, (y - oy) * ss - 0.5f); };
  // A light edge below and right of the letter, as if pressed into the disc.
  c.blend([=](float x, float y) { return at(x - 0.7f, y - 0.8f) > 0.5f; },
          [](float, float) { return kWhite; }, 0.45f);
  // Painted over the white copy, which was shifted right and down, so of that copy just a thin
  // edge stays visible. The colour runs over the ink's own height.
  c.blend([=](float x, float y) { return at(x, y) > 0.5f; },
          [=](float, float y) { return mix(top, bottom, clamp01((y - top0) / h)); }, 1.f);
}

Image bonusLetter(const std::string& letter, Color tint) {
  Canvas c(32, 32);
  badge(c, tint);
  stampText(c, letter, 20, 16, 16.5f, kInk, mix(kInk, tint * 0.3f, 0.5f));
  gloss(c);
  return c.resolve();
}

// Faster volleys: twin chevrons pointing the way the ship fires.
Image bonusRate() {
  Canvas c(32, 32);
  const Color tint = rgb(190, 110, 255);
  badge(c, tint);
  for (float x : {8.5f, 15.5f}) {
    // Each chevron is 10.5 wide and the second starts 7 further right, so its point ends at x 26,
    // still on the disc's face.
    std::vector<Vec> chev = {{x, 8.f},         {x + 4.5f, 8.f}, {x + 10.5f, 16},
                             {x + 4.5f, 24.f}, {x, 24.f},       {x + 6, 16}};
    c.fill(polygon(chev), [](float, float) { return kInk; });
  }
  gloss(c);
  return c.resolve();
}

// One more shot: three bolts side by side.
Image bonusSpread() {
  Canvas c(32, 32);
  const Color tint = rgb(190, 110, 255);
  badge(c, tint);
  for (float y : {10.f, 16.f, 22.f}) {
    c.fill(capsule({8.f, y}, {19.5f, y}, 1.7f), [](float, float) { return kInk; });
    std::vector<Vec> head = {{19, y - 3.4f}, {25.f, y}, {19, y + 3.4f}};
    c.fill(polygon(head), [](float, float) { return kInk; });
  }
  gloss(c);
  return c.resolve();
}

// --- Stars, nebula, sparks.
Image star(Color tint) {
  Canvas c(8, 8);
  // The radius stays just below the half width of 4, so the light ends before the border and no
  // square edge shows when the star is drawn.
  c.add(glow(4, 4, 3.9f, tint * 0.85f, 2.2f));
  c.add(glow(4, 4, 1.6f, mix(tint, kWhite, 0.7f), 1.f));
  c.add(glowSegment({0.6f, 4}, {7.4f, 4}, 0.7f, tint * 0.35f, 1.f));
  c.add(glowSegment({4, 0.6f}, {4, 7.4f}, 0.7f, tint * 0.35f, 1.f));
  return c.resolve();
}

Image nebula() {
  Canvas c(128, 128, 2);
  c.add([](float x, float y) {
    const float dx = (x - 64) / 62.f, dy = (y - 64) / 62.f;
    const float d2 = dx * dx + dy * dy;
    if (d2 >= 1.f) return Color{};
    // The square lets the cloud fade out softly at its border: halfway in d2 a quarter of the
    // strength is left.
    const float fall = (1 - d2) * (1 - d2);
    // The cloud thickens toward its middle, so it reads as one body with
    // ragged edges rather than as scattered patches.
    const float n = fbm(x / 26.f, y / 26.f, 1101, 5) + 0.28f * (1 - d2);
    // Colour has its own seed and an offset, so blue and pink areas do not simply follow the thick
    // and thin parts of the cloud.
    const float w = fbm(x / 15.f + 7.f, y / 15.f, 1102, 4);
    const float wisp = fbm(x / 7.f, y / 7.f, 1103, 3);
    // Noise below 0.42 gives no cloud at all, which opens the gaps, and the finer noise varies the
    // rest between 0.75 and 1.25.
    const float dens = smoothstep(0.42f, 0.95f, n) * fall * (0.75f + 0.5f * wisp);
    const Color col = mix(rgb(40, 70, 210), rgb(210, 60, 190), smoothstep(0.35f, 0.65f, w));
    // Needs n above 0.85. Since n gets up to 0.28 extra toward the middle, the hot spots gather
    // there.
    const Color hot = rgb(255, 200, 245) * (smoothstep(0.85f, 1.05f, n) * fall * 0.55f);
    return col * (dens * 0.95f) + hot;
  });
  // A few young stars shining through.
  Rng rng(1104);
  for (int i = 0; i < 7; ++i) {
    // The square root spreads the stars evenly. With at most 38 from the centre and a glow of 3,
    // they stay well inside the cloud's radius of 62.
    const float a = rng.range(0, 6.2831853f), r = std::sqrt(rng.uniform()) * 38.f;
    c.add(glow(64 + std::cos(a) * r, 64 + std::sin(a) * r, rng.range(1.5f, 3.f), rgb(230, 235, 255),
               1.5f));
  }
  return c.resolve();
}

Image spark(Color tint) {
  Canvas c(32, 32);
  c.add(glow(16, 16, 15.5f, tint * 0.9f, 2.4f));
  c.add(glow(16, 16, 6.f, mix(tint, kWhite, 0.75f), 1.4f));
  return c.resolve();
}

Image sparkle() {
  Canvas c(32, 32);
  const Color gold = rgb(255, 215, 120);
  c.add(glow(16, 16, 12.f, gold * 0.6f, 2.5f));
  c.add(glowSegment({1, 16}, {31, 16}, 1.6f, gold, 1.f));
  c.add(glowSegment({16, 1}, {16, 31}, 1.6f, gold, 1.f));
  c.add(glowSegment({7, 7}, {25, 25}, 1.1f, gold * 0.5f, 1.f));
  c.add(glowSegment({25, 7}, {7, 25}, 1.1f, gold * 0.5f, 1.f));
  c.add(glow(16, 16, 4.f, kWhite, 1.2f));
  return c.resolve();
}

Image pointer() {
  Canvas c(32, 32);
  // The tip is the hot spot; it sits two pixels in so the glow stays off
  // the picture's edge.
  const std::vector<Vec> arrow = {{2.5f, 2.5f},   {2.5f, 25},  {8.2f, 19.6f}, {12.2f, 28.5f},
                                  {16.2f, 26.8f}, {12.2f, 18}, {20, 18}};
  c.fill(polygon(arrow), [arrow](float x, float y) {
    // The distance to the outline separates a bright border 1.3 pixels wide from the dark inside.
    const float d = edgeDistance(arrow, {x, y}, nullptr);
    if (d < 1.3f) return mix(rgb(200, 250, 255), rgb(90, 200, 255), clamp01(y / 28));
    return mix(rgb(40, 80, 150), rgb(14, 24, 60), clamp01((x + y) / 30));
  });
  c.add([arrow](float x, float y) {
    const float d = edgeDistance(arrow, {x, y}, nullptr);
    // The distance is unsigned, so the inside has to be excluded here or the border would be
    // brightened too. The glow ends 2 pixels out, and the arrow starts at 2.5.
    if (polygon(arrow)(x, y) || d > 2.f) return Color{};
    return rgb(60, 180, 255) * (0.5f * std::pow(1.f - d / 2.f, 2.f));
  });
  return c.resolve();
}

Image schwarz() {
  // Near black but never (0,0,0): the dimmer quad must draw.
  Image img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.set(x, y, 0x020203);
  return img;
}

// --- Shots. Two families the eye tells apart at once: the player's own
// grades glow cool, from mint green through cyan to blue-white, and whatever
// can hurt him burns warm (red, orange, hot pink) around a white-hot core with
// a dark rim, which keeps it readable over the bright nebulae. Strips 1 and 6
// belong to both: the homing ship and the eight-way gun fire them. Grade 1 is
// what the player flies when he is weakest and most needs to read the screen,
// so its strip stays in his family and the homing ship fires cool bolts; the
// eight-way gun's strip is drawn warm, and so is the player's grade 6.
bool warmStrip(int grade) {
  if (grade == 1) return false;
  for (const EnemyShotRow& s : kEnemyShots)
    if (s.sprite == assets::fireStrip(grade)) return true;
  return false;
}

Color gradeColour(int grade) {
  static const Color kCool[15] = {rgb(100, 215, 255), rgb(90, 255, 150),  rgb(60, 255, 210),
                                  rgb(50, 235, 255),  rgb(70, 190, 255),  rgb(80, 150, 255),
                                  rgb(80, 150, 255),  rgb(100, 125, 255), rgb(110, 205, 255),
                                  rgb(110, 255, 225), rgb(100, 165, 255), rgb(130, 220, 255),
                                  rgb(140, 255, 240), rgb(150, 200, 255), rgb(170, 225, 255)};
  if (warmStrip(grade)) return rgb(255, 40, 120);  // the eight-way gun's hot pink
  return kCool[grade - 1];
}

// The fading pieces behind a shot (frames 1..4) shrink and dim step by step,
// so the one piece that hurts, the head, stands out of its own trail.
float pieceScale(int frame) {
  // Indexed by frame, so a change of kShotFrames needs a matching change here and in pieceLight.
  // Entry 0 stands for the head, which is not painted through trailPiece.
  static const float k[assets::kShotFrames] = {1.f, 0.62f, 0.52f, 0.43f, 0.35f};
  return k[frame];
}
float pieceLight(int frame) {
  static const float k[assets::kShotFrames] = {1.f, 0.7f, 0.6f, 0.5f, 0.42f};
  return k[frame];
}

const Color kHostileRim = rgb(40, 6, 10);

// A fading piece: a dot of the shot's colour round a small hot core; hostile
// pieces keep a dark rim and a yellow-white core, so they do not sink into a
// red or violet cloud.
void trailPiece(Canvas& c, Color col, int frame, bool hostile) {
  // Radius and light fall together: frame 1 has a radius of 9.9 pixels and 0.7 of the light, frame
  // 4 has 5.6 and 0.42.
  const float r = 16.f * pieceScale(frame), light = pieceLight(frame);
  // Slightly larger than the coloured glow of 0.75 r, so a dark edge remains. It must come before
  // the glows, as a fill would cover them.
  if (hostile) c.fill(circle(16, 16, r * 0.8f), [](float, float) { return kHostileRim; });
  c.add(glow(16, 16, r * 0.75f, col * (0.9f * light), 1.5f));
  const Color core = hostile ? rgb(255, 240, 170) : mix(col, kWhite, 0.6f);
  // The root makes the core dim more slowly than the colour around it: at a light of 0.42 it still
  // has 0.65.
  c.add(glow(16, 16, r * 0.32f, core * std::sqrt(light), 1.1f));
}

// Frame 0 is the bolt in flight, pointing up; frames 1..4 its fading pieces.
Image shotFrame(int grade, int frame) {
  Canvas c(32, 32);
  const bool hostile = warmStrip(grade);
  const Color col = gradeColour(grade);
  if (frame > 0) {
    trailPiece(c, col, frame, hostile);
    return c.resolve();
  }
  const float g = static_cast<float>(grade);
  const Color core = hostile ? rgb(255, 250, 215) : mix(col, kWhite, 0.7f);
  // The shots fly at 16 x 16: the body must stay a few texels wide after
  // that shrink.
  const float len = 20.f + g * 0.5f;
  const float halo = std::min(6.f + g * 0.4f, 12.f);
  const float coreR = 3.4f + g * 0.14f;
  const Vec head{16, 16 - len / 2}, tail{16, 16 + len / 2};
  if (hostile) c.fill(capsule(head, tail, halo * 0.85f), [](float, float) { return kHostileRim; });
  // A hostile bolt keeps its core thin, so its warm body still shows when
  // the game shrinks it to half size.
  c.add(glowSegment(head, tail, halo, col * (hostile ? 1.1f : 0.9f), hostile ? 1.2f : 1.5f));
  c.add(glowSegment({16, head.y + 1}, tail, coreR * (hostile ? 1.1f : 1.8f), core, 1.2f));
  c.add(glow(head.x, head.y + 2, halo * 0.7f, core * (hostile ? 0.5f : 0.7f), 2.f));
  if (grade >= 5) {  // outriders
    for (float side : {-1.f, 1.f}) {
      const float x = 16 + side * (3.f + g * 0.18f);
      c.add(glowSegment({x, head.y + 4}, {x, tail.y - 1}, 1.8f, col * 0.7f, 1.5f));
    }
  }
  if (grade >= 10) {  // a twisting filament round the core
    for (float side : {-1.f, 1.f}) {
      c.add([=](float x, float y) {
        if (y < head.y || y > tail.y) return Color{};
        const float wx = 16 + side * std::sin((y - head.y) * 0.55f) * (2.5f + g * 0.15f);
        const float d = std::fabs(x - wx) / 1.3f;
        return d < 1 ? col * ((1 - d) * 0.8f) : Color{};
      });
    }
  }
  if (grade >= 13) {  // flare at the tip
    c.add(glowSegment({16 - 7, head.y + 2}, {16 + 7, head.y + 2}, 1.2f, core * 0.8f, 1.f));
  }
  return c.resolve();
}

Image stack(const std::vector<Image>& frames) {
  // Frames are laid one below the other, so frame 2 starts at row 64. Each must be at least 32 x
  // 32, since that many pixels are read from it.
  Image strip(32, 32 * static_cast<int>(frames.size()));
  for (size_t f = 0; f < frames.size(); ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        strip.set(x, static_cast<int>(f) * 32 + y, frames[f].pixel(x, y));
  return strip;
}

Color enemyShotColour(int sprite) {
  switch (sprite) {
    case sprite::kGunShot:
      return rgb(255, 45, 20);
    case sprite::kTwinGunShot:
      return rgb(255, 135, 20);
    case sprite::kShrapnel:
      return rgb(255, 190, 40);
    // Covers the ring shot and any sprite without a colour of its own, just as the default in
    // enemyShot draws them as a ring.
    default:
      return rgb(255, 50, 170);
  }
}

// One frame of an enemy shot strip of its own.
Image enemyShot(const EnemyShotRow& shot, int frame) {
  Canvas c(32, 32);
  const Color col = enemyShotColour(shot.sprite);
  if (frame > 0) {
    // Enemy strips pass true for hostile without a lookup, so their pieces get the dark rim in
    // every case.
    trailPiece(c, col, frame, true);
    return c.resolve();
  }
  const Color core = rgb(255, 250, 215);
  switch (shot.sprite) {
    case sprite::kGunShot: {  // red plasma ball
      c.fill(circle(16, 16, 8.5f), [](float, float) { return kHostileRim; });
      c.add(glow(16, 16, 9.5f, col, 1.5f));
      c.add(glow(16, 16, 4.5f, core, 1.1f));
      break;
    }
    case sprite::kTwinGunShot: {  // long orange bolt
      c.fill(capsule({16, 7}, {16, 25}, 5.5f), [](float, float) { return kHostileRim; });
      c.add(glowSegment({16, 7}, {16, 25}, 6.f, col, 1.5f));
      c.add(glowSegment({16, 8}, {16, 24}, 2.4f, core, 1.1f));
      break;
    }
    case sprite::kShrapnel: {  // a jagged hot splinter
      const std::vector<Vec> shard = {{16, 5},  {19.5f, 13}, {18.5f, 19},
                                      {16, 27}, {13, 18},    {13.5f, 12}};
      // The splinter gets its dark rim from a simple capsule; the jagged shape is filled over it
      // and the glow after that.
      c.fill(capsule({16, 8}, {16, 24}, 5.5f), [](float, float) { return kHostileRim; });
      c.add(glow(16, 16, 10.f, col * 0.8f, 2.f));
      c.fill(polygon(shard), [=](float, float y) {
        return mix(rgb(255, 255, 225), rgb(255, 170, 50), clamp01((y - 5) / 22));
      });
      break;
    }
    default: {  // the ring shot: a hot pink ring round a white core
      c.fill(circle(16, 16, 9.5f), [](float, float) { return kHostileRim; });
      c.add(glow(16, 16, 11.f, col * 0.7f, 2.f));
      c.add([=](float x, float y) {
        // Distance from a circle of radius 6.5, so the light is strongest on the circle and gone
        // 1.6 pixels inside and outside it.
        const float d = std::fabs(std::sqrt((x - 16) * (x - 16) + (y - 16) * (y - 16)) - 6.5f);
        return d < 1.6f ? rgb(255, 140, 205) * (1 - d / 1.6f) : Color{};
      });
      c.add(glow(16, 16, 4.f, core, 1.1f));
      break;
    }
  }
  return c.resolve();
}

// Coverage grown by one pixel: the outline ring around a glyph.
std::vector<float> dilate(const Mask& m) {
  std::vector<float> out(m.a.size(), 0.f);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float v = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // Diagonal neighbours count for less, which rounds the corners of the outline.
          const float k = (dx != 0 && dy != 0) ? 0.7f : 1.f;
          // The neighbours reach one pixel past the mask on all sides, so Mask::at has to accept
          // such positions.
          v = std::max(v, m.at(x + dx, y + dy) * k);
        }
      out[static_cast<size_t>(y * m.w + x)] = v;
    }
  return out;
}

constexpr int kGlyphSamples = 4;

struct BigGlyph {
  Mask m;  // rendered at kGlyphSamples times the final size
  // The defaults describe an empty box, with the right edge left of the left edge, and empty()
  // tests for just that.
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
};

BigGlyph renderBig(int px, const std::string& utf8) {
  BigGlyph g;
  // A blank has no ink to measure, so it is returned as an empty glyph and later gives an empty
  // cell.
  if (utf8 == " ") return g;
  g.m = renderText(Face::Bold, px * kGlyphSamples, utf8);
  g.m.inkBounds(g.x0, g.y0, g.x1, g.y1);
  return g;
}

// The glyph scaled into a cell: heights by one factor for the whole sheet so
// baselines and capitals line up, widths stretched for the wide, square look
// of the lettering but never past maxInk, centred, then boxed down.
Mask fitGlyph(const BigGlyph& g, float scaleY, float stretch, int maxInk, int cellW, int cellH,
              int baseline) {
  Mask out;
  out.w = cellW;
  out.h = cellH;
  out.a.assign(static_cast<size_t>(cellW * cellH), 0.f);
  // An empty glyph leaves a cell of zero coverage and skips the scaling, which divides by the
  // ink's width.
  if (g.empty()) return out;
  const float inkW = static_cast<float>(g.x1 - g.x0 + 1);
  // Ink 100 wide at a scaleY of 0.25 and a stretch of 1.2 would come out 30 wide; with a maxInk of
  // 21 the factor drops to 0.21. Just wide glyphs are narrowed, and the height is left alone.
  const float scaleX = std::min(scaleY * stretch, static_cast<float>(maxInk) / inkW);
  const float centreX = static_cast<float>(g.x0 + g.x1 + 1) / 2.f;
  // Rows of the big mask -> cell rows; keep the ink inside with a pixel to
  // spare for the outline.
  float shift = 0;
  // Rows are measured from the mask's ascent, the row of its baseline, which lands on the cell's
  // baseline. That is what keeps all letters of a sheet on one line.
  const float top = (static_cast<float>(g.y0 - g.m.ascent)) * scaleY + static_cast<float>(baseline);
  const float bottom =
      (static_cast<float>(g.y1 + 1 - g.m.ascent)) * scaleY + static_cast<float>(baseline);
  // A glyph that sticks out, such as a capital with dots above, is moved as a whole rather than
  // squeezed. The bottom is tested last and replaces the first shift, so it wins if a glyph is too
  // tall for both limits.
  if (top < 1.f) shift = 1.f - top;
  if (bottom + shift > static_cast<float>(cellH - 1))
    shift = static_cast<float>(cellH - 1) - bottom;
  const float n = kGlyphSamples * kGlyphSamples;
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW; ++x) {
      float sum = 0;
      for (int j = 0; j < kGlyphSamples; ++j)
        for (int i = 0; i < kGlyphSamples; ++i) {
          const float cx = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kGlyphSamples;
          const float cy = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kGlyphSamples;
          // Works backwards from the cell to the big mask, so every cell pixel gets a value. The
          // two axes divide by their own scales, and the 16 samples of a pixel are averaged below.
          const float mx = centreX + (cx - static_cast<float>(cellW) / 2.f) / scaleX;
          const float my =
              static_cast<float>(g.m.ascent) + (cy - shift - static_cast<float>(baseline)) / scaleY;
          sum += g.m.sample(mx - 0.5f, my - 0.5f);
        }
      out.a[static_cast<size_t>(y * cellW + x)] = clamp01(sum / n);
    }
  return out;
}

// Fill gradient from the capitals' top to the baseline, a chrome band and an
// outline whose outer edge fades to black (transparent).
void paintCell(Image& sheet, const Mask& m, int cellX, int cellY, int capTop, int baseline,
               Color top, Color bottom, Color outline, float bandStrength) {
  const std::vector<float> ring = dilate(m);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const float a = m.at(x, y);
      const float o = ring[static_cast<size_t>(y * m.w + x)];
      // Pixels without ink or outline keep the sheet's initial colour.
      if (a <= 0.f && o <= 0.f) continue;
      // 0 at the top of the capitals and 1 at the baseline. Clamping gives dots above the capitals
      // the top colour and tails below the line the bottom one.
      const float t = clamp01(static_cast<float>(y - capTop) /
                              static_cast<float>(std::max(1, baseline - capTop)));
      // A soft bright stripe centred 36 percent of the way down. A strength of 0 switches it off.
      const float band = std::exp(-std::pow((t - 0.36f) / 0.1f, 2.f)) * bandStrength;
      const Color fill = mix(top, bottom, t) + kWhite * band;
      // Coverage decides between the two colours: full ink shows the fill, pixels beside the glyph
      // the outline. The outline is scaled by the grown coverage, so it darkens outward.
      const Color col = mix(outline * std::min(1.f, o * 1.3f), fill, a);
      // The clamp is needed because the band can push the fill above 1, which would otherwise
      // spill into the next colour channel when packed.
      auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.f)); };
      std::uint32_t r = q(col.r), g = q(col.g), b = q(col.b);
      if (r + g + b < 4) continue;  // faint fringe: leave it transparent
      sheet.set(cellX + x, cellY + y, (r << 16) | (g << 8) | b);
    }
}

// The menus and title cards draw their rules as rows of underscores; a bar
// that stops short of the cell edges turns a rule into a dashed line. Each
// row keeps the font's strongest coverage, spread over the whole cell width.
void spanCell(Mask& m) {
  for (int y = 0; y < m.h; ++y) {
    float strongest = 0;
    for (int x = 0; x < m.w; ++x) strongest = std::max(strongest, m.at(x, y));
    // Works row by row, so the bar keeps its height and soft upper and lower edges while it grows
    // to the full width.
    for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y * m.w + x)] = strongest;
  }
}

// The sheet covers the codes 40 to 99. The last four do not stand for their usual characters: 96
// is a blank, and 97 to 99 are the umlauts, written here as UTF-8 bytes.
std::string glyphUtf8(int code) {
  if (code == 97) return "\xC3\x84";  // Ä
  if (code == 98) return "\xC3\x96";  // Ö
  if (code == 99) return "\xC3\x9C";  // Ü
  if (code == 96) return " ";
  return std::string(1, static_cast<char>(code));
}

}  // namespace

Canvas playerShipCanvas(int size) { return shipCanvas(size); }

Image drawFontSheet() {
  Image sheet(480, 90);
  const int px = 24, capHeight = 19, baseline = 24;
  const BigGlyph h = renderBig(px, "H");
  // The height of the H sets one scale for the whole sheet, so that capitals come out 19 pixels
  // high. The font has to provide an H with ink, since its height is the divisor.
  const float scaleY = static_cast<float>(capHeight) / static_cast<float>(h.y1 - h.y0 + 1);
  for (int code = 40; code < 100; ++code) {
    const int cell = code - 40;
    Mask m = fitGlyph(renderBig(px, glyphUtf8(code)), scaleY, 1.2f, 21, 24, 30, baseline);
    if (code == '_') spanCell(m);
    // 20 cells of 24 x 30 in each of three rows. The H, code 72, is cell 32 and so starts at (288,
    // 30).
    paintCell(sheet, m, (cell % 20) * 24, (cell / 20) * 30, baseline - capHeight, baseline,
              rgb(255, 252, 235), rgb(105, 180, 255), rgb(22, 40, 100), 0.25f);
  }
  return sheet;
}

Image drawDigitSheet() {
  Image sheet(40, 496);
  const int px = 14, digitHeight = 11, baseline = 13;
  const BigGlyph ref = renderBig(px, "0");
  const float scaleY = static_cast<float>(digitHeight) / static_cast<float>(ref.y1 - ref.y0 + 1);
  // One row of 16 pixels for each number from 0 to 30, which makes the 496 rows of the sheet. A
  // number's row is its value times 16.
  for (int i = 0; i <= 30; ++i) {
    // The width limit of 17 squeezes the two-digit numbers into a cell of 20 while all keep the
    // height of the reference 0.
    const Mask m = fitGlyph(renderBig(px, std::to_string(i)), scaleY, 1.05f, 17, 20, 16, baseline);
    // Left: the white-hot layer that fades first; right: the golden body.
    paintCell(sheet, m, 0, 16 * i, baseline - digitHeight, baseline, rgb(255, 255, 255),
              rgb(255, 250, 205), rgb(255, 205, 110), 0.f);
    paintCell(sheet, m, 20, 16 * i, baseline - digitHeight, baseline, rgb(255, 235, 120),
              rgb(255, 115, 25), rgb(110, 25, 10), 0.2f);
  }
  return sheet;
}

namespace {

// Each bonus's disc; its letter is the one the level script calls it by.
Color bonusTint(BonusEffect e) {
  switch (e) {
    case BonusEffect::Shield:
      return rgb(80, 170, 255);
    case BonusEffect::Weapon:
      return rgb(255, 95, 60);
    case BonusEffect::Points:
      return rgb(255, 200, 40);
    case BonusEffect::RingBomb:
      return rgb(70, 230, 110);
    default:
      return rgb(200, 200, 200);
  }
}

// The art of each kind with a picture of its own; an empty image for a kind
// nobody has drawn yet.
Image kindArt(int k) {
  const KindRow& row = kindRow(k);
  if (row.bonus && row.picture)
    return bonusLetter(std::string(1, row.laneLetter), bonusTint(row.effect));
  switch (k) {
    // Every rock is seeded with its own kind, so each keeps its outline.
    case kind::kAsteroid:
      return asteroid(48, kind::kAsteroid, rgb(150, 128, 105), 4, 0.9f);
    case kind::kAsteroidB:
      return asteroid(48, kind::kAsteroidB, rgb(160, 110, 95), 3, 1.3f);
    case kind::kSingleGun:
      return singleGun();
    case kind::kTwinGun:
      return twinGun();
    case kind::kEightWayGun:
      return eightWayGun();
    case kind::kAimer:
      return aimer();
    case kind::kMine:
      return mine();
    case kind::kHomingMine:
      return homingMine();
    case kind::kHomingShip:
      return homingShip();
    case kind::kDodger:
      return dodger();
    case kind::kCarrier:
      return carrier();
    case kind::kFanShooter:
      return fanShooter();
    case kind::kSphere:
      return sphere();
    case kind::kLargeAsteroid:
      return asteroid(56, kind::kLargeAsteroid, rgb(130, 135, 150), 6, 1.0f);
    case kind::kSmallAsteroid:
      return asteroid(32, kind::kSmallAsteroid, rgb(140, 138, 145), 2, 1.1f);
    default:
      return {};
  }
}

// The picture the catalogue loads under number n; empty when there is none.
Image pictureArt(int n) {
  // Indexed by distance from kFirstStar, so a further star number needs a further tint here.
  static const Color kStarTint[9] = {rgb(255, 255, 255), rgb(170, 200, 255), rgb(255, 240, 190),
                                     rgb(255, 185, 110), rgb(255, 110, 90),  rgb(120, 150, 255),
                                     rgb(120, 255, 240), rgb(255, 140, 230), rgb(190, 255, 160)};
  // Paired by position with assets::kSparkSprites, so the order of both lists must agree.
  static const Color kSparkTint[4] = {rgb(255, 170, 70), rgb(255, 90, 40), rgb(80, 170, 255),
                                      rgb(200, 90, 255)};
  switch (n) {
    case sprite::kFont:
      return drawFontSheet();
    case sprite::kDigitStrip:
      return drawDigitSheet();
    case sprite::kPointer:
      return pointer();
    case sprite::kNebula:
      return nebula();
    case sprite::kCardRateFace:
      return bonusRate();
    case sprite::kCardSpreadFace:
      return bonusSpread();
    case sprite::kBlack:
      return schwarz();
    case sprite::kShip:
      return playerShip();
    case sprite::kMenuSparkle:
      return sparkle();
    default:
      break;
  }
  if (n >= sprite::kFirstStar && n <= sprite::kLastStar)
    return star(kStarTint[n - sprite::kFirstStar]);
  // The last spark picture is the menu's sparkle, drawn above.
  for (std::size_t k = 0; k < std::size(kSparkTint); ++k)
    if (n == assets::kSparkSprites[k]) return spark(kSparkTint[k]);
  for (int level = 1; level <= assets::kWeaponLevels; ++level) {
    // A weapon strip is a single picture with all its frames, so just its first number matches.
    if (n != assets::fireStrip(level)) continue;
    std::vector<Image> frames;
    for (int f = 0; f < assets::kShotFrames; ++f) frames.push_back(shotFrame(level, f));
    return stack(frames);
  }
  // Enemy strips have one picture per frame instead: for a strip starting at 4020 the number 4022
  // gives frame 2. Rows whose object is 0 are passed over.
  for (const EnemyShotRow& s : kEnemyShots)
    if (s.object != 0 && n >= s.sprite && n < s.sprite + assets::kShotFrames)
      return enemyShot(s, n - s.sprite);
  // Anything still unmatched is taken as an object kind, and an unknown one gives an empty image.
  return kindArt(n);
}

}  // namespace

// Keeps the catalogue's order and one entry per file, even where the art is empty. A caller
// therefore has to expect pictures without an image.
std::vector<Picture> drawPictures() {
  std::vector<Picture> all;
  for (const assets::AssetFile& f : assets::pictureFiles())
    all.push_back({f.number, f.name, pictureArt(f.number)});
  return all;
}

}  // namespace gen
