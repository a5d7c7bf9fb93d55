/*
 * Renders strings with SDL_ttf into masks of float coverage from 0 to 1 and reads those masks back
 * at fractional positions. Opened faces live in one table keyed by face and pixel size, filled on
 * first use and shared by later calls. openFonts has to succeed before renderText, because it
 * starts the library. closeFonts empties the table and stops the library, after which openFonts
 * can start it again.
 */
#include "font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <utility>

#ifndef KX_FONT_DIR
#define KX_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace gen {

namespace {
std::map<std::pair<Face, int>, TTF_Font*> fonts;
bool ttfReady = false;

const char* fileOf(Face face) {
  return face == Face::Bold ? KX_FONT_DIR "/DejaVuSans-Bold.ttf"
                            : KX_FONT_DIR "/DejaVuSansCondensed-Bold.ttf";
}

TTF_Font* fontAt(Face face, int px) {
  auto key = std::make_pair(face, px);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fileOf(face), px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the same face and size is not tried again until
  // closeFonts clears the table.
  fonts[key] = f;
  return f;
}
}  // namespace

float Mask::sample(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
  const float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

// Both ends are inclusive. A mask without ink gives an inverted box, x0 = w and x1 = -1.
void Mask::inkBounds(int& x0, int& y0, int& x1, int& y1) const {
  x0 = w;
  y0 = h;
  x1 = -1;
  y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y) > 0.02f) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
}

bool openFonts() {
  if (!ttfReady) {
    if (TTF_Init() != 0) return false;
    ttfReady = true;
  }
  return fontAt(Face::Bold, 16) && fontAt(Face::CondensedBold, 16);
}

void closeFonts() {
  // Fonts have to be closed while the library is still running, so this comes before TTF_Quit.
  for (auto& [key, f] : fonts)
    if (f) TTF_CloseFont(f);
  fonts.clear();
  if (ttfReady) TTF_Quit();
  ttfReady = false;
}

Mask renderText(Face face, int px, const std::string& utf8) {
  Mask m;
  TTF_Font* f = fontAt(face, px);
  if (!f || utf8.empty()) return m;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return m;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return m;
  m.w = argb->w;
  m.h = argb->h;
  m.ascent = TTF_FontAscent(f);
  m.a.resize(static_cast<size_t>(m.w * m.h));
  SDL_LockSurface(argb);
  for (int y = 0; y < m.h; ++y) {
    // Rows are stepped by pitch, in bytes, since a surface row may be padded.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < m.w; ++x)
      m.a[static_cast<size_t>(y * m.w + x)] = static_cast<float>(row[x] >> 24) / 255.f;
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return m;
}

}  // namespace gen
