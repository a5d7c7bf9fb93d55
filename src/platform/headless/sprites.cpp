/*
 * Keeps sprites and the back buffer as plain pixel arrays in the shared machine record, and copies
 * between them in software. Pictures enter from files, from memory, from other sprites or from the
 * screen, and each new one goes through putSprite. Copies meet in blit, which logs the call first
 * and touches the screen only while painting is on. Rectangles are cut to their bounds before
 * pixels are indexed, so the copy loops carry no checks of their own.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/common/bmp.h"
#include "platform/common/picture.h"
#include "platform/headless/machine.h"

namespace headless {

namespace {

// Intersection of a rectangle with [0, w) x [0, h), computed wide so that
// odd arguments cannot overflow.
Rect cutTo(long long x, long long y, long long w, long long h, int boundW, int boundH) {
  // With x = -10, w = 30 and a bound of 1024, x0 is 0 and x1 is 20, so 20 columns remain. A
  // negative size or a rectangle wholly outside gives the all-zero Rect, which callers take as
  // nothing to do.
  long long x0 = std::max(x, 0LL), y0 = std::max(y, 0LL);
  long long x1 = std::min(x + w, static_cast<long long>(boundW));
  long long y1 = std::min(y + h, static_cast<long long>(boundH));
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
              static_cast<int>(y1 - y0)};
}

Sprite blankSprite(int w, int h) {
  Sprite s;
  s.w = w;
  s.h = h;
  // Both factors are widened before multiplying, so the product is not formed in int. Sizes must
  // not be negative: the cast would turn them into huge counts.
  s.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  s.source = Rect{0, 0, w, h};
  return s;
}

Sprite* findSprite(int n) {
  auto it = machine().sprites.find(n);
  return it == machine().sprites.end() ? nullptr : &it->second;
}

// Each channel times shade / 255, rounded, as a GPU multiplies colours.
std::uint32_t shaded(std::uint32_t rgb, int shade) {
  if (shade == 255) return rgb;
  std::uint32_t out = 0;
  for (int bit : {16, 8, 0}) {
    const std::uint32_t c = (rgb >> bit) & 0xFF;
    // The division comes before the shift. For c = 200 and shade = 128 this is (25600 + 127) / 255
    // = 100.
    out |= (c * static_cast<std::uint32_t>(shade) + 127) / 255 << bit;
  }
  return out;
}

// Test pictures made in memory follow the same bound as picture files.
constexpr long long kMaxSide = platform::kMaxBmpSide;

void blit(int n, int x, int y, bool keyed) {
  const Sprite* s = findSprite(n);
  if (!s) return;
  auto& m = machine();
  LogEntry e{Kind::Copy};
  e.number = n;
  e.x = x;
  e.y = y;
  e.w = s->source.w;
  e.h = s->source.h;
  e.srcX = s->source.x;
  e.srcY = s->source.y;
  e.keyed = keyed;
  // Logged with the uncut position and size, even for a copy wholly off the screen, so the log
  // does not depend on painting.
  headless::note(m, e);
  if (!m.painting) return;

  Rect dst = cutTo(x, y, s->source.w, s->source.h, kScreenW, kScreenH);
  if (dst.w > 0 && dst.h > 0) m.screenDirty = true;
  for (int row = 0; row < dst.h; ++row) {
    // Whatever was cut off at the top or left is skipped in the source too: at x = -10 with
    // source.x = 5, dst.x is 0 and reading starts at column 15.
    int sy = s->source.y + (dst.y - y) + row;
    int sx = s->source.x + (dst.x - x);
    const std::uint32_t* from = &s->pixels[static_cast<std::size_t>(sy) * s->w + sx];
    std::uint32_t* to = &m.screen[static_cast<std::size_t>(dst.y + row) * kScreenW + dst.x];
    // The key test reads the unshaded colour, so a dark pixel that shading turns to 0 is still
    // written.
    for (int col = 0; col < dst.w; ++col)
      if (!keyed || from[col] != 0) to[col] = shaded(from[col], m.shade);
  }
}

}  // namespace

// The quad holds the old picture's size, so it must be made again with makeQuad.
void putSprite(int n, Sprite sprite) {
  machine().sprites[n] = std::move(sprite);
  machine().quads.erase(n);
}

// Outside the sprite, or without one, the answer is 0, the same as a black pixel.
std::uint32_t spritePixel(int n, int x, int y) {
  const Sprite* s = findSprite(n);
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  return s->pixels[static_cast<std::size_t>(y) * s->w + x];
}

std::uint32_t screenPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0;
  return machine().screen[static_cast<std::size_t>(y) * kScreenW + x];
}

// A size out of range leaves the present sprite n and its quad as they were.
void makeSprite(int n, int w, int h, std::uint32_t rgb) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
  Sprite s = blankSprite(w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), rgb & 0xFFFFFF);
  putSprite(n, std::move(s));
}

// Changes the picture in place, so the quad stays: it holds only size and angle.
void setSpritePixel(int n, int x, int y, std::uint32_t rgb) {
  Sprite* s = findSprite(n);
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  s->pixels[static_cast<std::size_t>(y) * s->w + x] = rgb & 0xFFFFFF;
}

}  // namespace headless

namespace platform {

using headless::findSprite;
using headless::machine;

void clearScreen() {
  auto& m = machine();
  headless::blankScreen(m);
  // Reset before the note, which copies the current shade into the entry.
  m.shade = 255;
  headless::note(m, headless::LogEntry{headless::Kind::Clear});
}

// The back buffer keeps the picture: the game clears it itself after the
// flip, and the screenshot grabs it before.
void flip() {
  auto& m = machine();
  headless::note(m, headless::LogEntry{headless::Kind::Flip});
  ++m.flips;
}

bool loadSprite(int n, const std::string& name) {
  SDL_Surface* argb = loadPicture(nativePath(name));
  if (!argb) return false;
  headless::Sprite s = headless::blankSprite(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are stepped in bytes by pitch, which may exceed four times the width.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(argb->pixels) +
                                               static_cast<std::size_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      s.pixels[static_cast<std::size_t>(y) * s.w + x] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  headless::putSprite(n, std::move(s));
  return true;
}

bool hasSprite(int n) { return findSprite(n) != nullptr; }

int spriteWidth(int n) {
  const headless::Sprite* s = findSprite(n);
  return s ? s->w : 0;
}

int spriteHeight(int n) {
  const headless::Sprite* s = findSprite(n);
  return s ? s->h : 0;
}

// Cutting here keeps blit's reads inside the pixels. A rectangle wholly outside leaves an empty
// source, and later copies are logged but paint nothing.
void setSourceRect(int n, int x, int y, int w, int h) {
  headless::Sprite* s = findSprite(n);
  if (s) s->source = headless::cutTo(x, y, w, h, s->w, s->h);
}

void copySprite(int n, int x, int y) { headless::blit(n, x, y, false); }
void copySpriteKeyed(int n, int x, int y) { headless::blit(n, x, y, true); }

void cutSprite(int from, int to, int x, int y, int w, int h) {
  const headless::Sprite* src = findSprite(from);
  if (!src) return;
  headless::Rect r = headless::cutTo(x, y, w, h, src->w, src->h);
  if (r.w == 0 || r.h == 0) return;
  headless::Sprite s = headless::blankSprite(r.w, r.h);
  for (int row = 0; row < r.h; ++row)
    std::copy_n(&src->pixels[static_cast<std::size_t>(r.y + row) * src->w + r.x], r.w,
                &s.pixels[static_cast<std::size_t>(row) * r.w]);
  // Stored only after copying, so from and to may be the same number.
  headless::putSprite(to, std::move(s));
}

void grabScreen(int n, int x, int y, int w, int h) {
  headless::Rect r = headless::cutTo(x, y, w, h, headless::kScreenW, headless::kScreenH);
  if (r.w == 0 || r.h == 0) return;
  headless::Sprite s = headless::blankSprite(r.w, r.h);
  // Makes makeQuad refuse this sprite.
  s.textureCapable = false;
  const auto& screen = machine().screen;
  for (int row = 0; row < r.h; ++row)
    std::copy_n(&screen[static_cast<std::size_t>(r.y + row) * headless::kScreenW + r.x], r.w,
                &s.pixels[static_cast<std::size_t>(row) * r.w]);
  headless::putSprite(n, std::move(s));
}

// Writes the whole picture, whatever the source rectangle is.
bool saveSprite(int n, const std::string& name) {
  const headless::Sprite* s = findSprite(n);
  if (!s) return false;
  return replaceFile(name, encodeBmp24(s->w, s->h, s->pixels));
}

}  // namespace platform
