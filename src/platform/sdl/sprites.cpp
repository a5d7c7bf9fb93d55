// Sprites: pixel surfaces with the file's colours, each placed in the shared
// atlas texture the quads and keyed copies draw from; cuts, grabs, saves.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/common/bmp.h"
#include "platform/files.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

SDL_Surface* newSurface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

std::uint32_t* row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Whatever the file held, a sprite is opaque everywhere: black is what is
// left out, not the alpha channel of a 32-bit file.
void makeOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    std::uint32_t* p = row(s, y);
    for (int x = 0; x < s->w; ++x) p[x] |= 0xFF000000u;
  }
}

void freeSprite(Sprite& s) {
  if (s.surface) SDL_FreeSurface(s.surface);
  if (s.opaque) SDL_DestroyTexture(s.opaque);
  s = Sprite{};
}

// Takes ownership of an ARGB8888 surface as sprite n. Loaded and cut sprites
// go to the atlas at once; grabs only when drawn, so repeated screenshots do
// not fill it.
void adoptSprite(int n, SDL_Surface* surface, bool place) {
  Backend& b = backend();
  makeOpaque(surface);
  Sprite& s = b.sprites[n];
  // A replaced sprite's atlas slot is simply abandoned: replacing happens
  // during start-up only, and nothing queued can still point at it wrongly.
  freeSprite(s);
  s.surface = surface;
  s.source = {0, 0, surface->w, surface->h};
  if (place && b.renderer) placeInAtlas(s);
}

Sprite* findSprite(int n) {
  auto& sprites = backend().sprites;
  auto it = sprites.find(n);
  return it == sprites.end() || it->second.surface == nullptr ? nullptr : &it->second;
}

bool findRoom(AtlasPage& page, int w, int h, SDL_Rect& where) {
  for (AtlasShelf& shelf : page.shelves) {
    if (h <= shelf.height && shelf.usedWidth + w <= page.width) {
      where = {shelf.usedWidth, shelf.y, w, h};
      shelf.usedWidth += w;
      return true;
    }
  }
  if (page.usedHeight + h > page.height || w > page.width) return false;
  page.shelves.push_back({page.usedHeight, h, w});
  where = {0, page.usedHeight, w, h};
  page.usedHeight += h;
  return true;
}

bool addPage(int w, int h) {
  Backend& b = backend();
  SDL_Texture* t =
      SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t == nullptr) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, b.quadScale);
  AtlasPage page;
  page.texture = t;
  page.width = w;
  page.height = h;
  b.pages.push_back(std::move(page));
  return true;
}

// Clips dst to the picture and moves src along with it.
bool clipToPicture(SDL_Rect& src, SDL_Rect& dst) {
  const Backend& b = backend();
  SDL_Rect screen{0, 0, b.pictureW, b.pictureH};
  SDL_Rect visible;
  if (!SDL_IntersectRect(&dst, &screen, &visible)) return false;
  src.x += visible.x - dst.x;
  src.y += visible.y - dst.y;
  src.w = visible.w;
  src.h = visible.h;
  dst = visible;
  return true;
}

}  // namespace

void spreadEdgeColours(std::uint32_t* argb, int w, int h, int passes) {
  if (w <= 0 || h <= 0) return;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<std::uint8_t> coloured(count);
  for (std::size_t i = 0; i < count; ++i) coloured[i] = (argb[i] >> 24) != 0;
  std::vector<std::uint8_t> next;
  for (int pass = 0; pass < passes; ++pass) {
    next = coloured;
    bool grew = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (coloured[i]) continue;
        unsigned r = 0, g = 0, bl = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            std::size_t j = static_cast<std::size_t>(ny) * w + nx;
            if (!coloured[j]) continue;
            r += (argb[j] >> 16) & 0xFF;
            g += (argb[j] >> 8) & 0xFF;
            bl += argb[j] & 0xFF;
            ++n;
          }
        }
        if (n == 0) continue;
        argb[i] = ((r / n) << 16) | ((g / n) << 8) | (bl / n);
        next[i] = 1;
        grew = true;
      }
    }
    coloured.swap(next);
    if (!grew) break;
  }
}

bool placeInAtlas(Sprite& sprite) {
  Backend& b = backend();
  if (sprite.page >= 0) return true;
  if (!b.renderer || !sprite.surface) return false;
  const int w = sprite.surface->w + 2 * kAtlasPadding;
  const int h = sprite.surface->h + 2 * kAtlasPadding;
  if (w > b.maxTextureW || h > b.maxTextureH) return false;

  SDL_Rect where{};
  int page = -1;
  for (std::size_t i = 0; i < b.pages.size() && page < 0; ++i) {
    if (findRoom(b.pages[i], w, h, where)) page = static_cast<int>(i);
  }
  if (page < 0) {
    // A second page breaks batches between the two, so pages are as large as
    // the renderer allows; a picture larger than a page gets one of its own.
    int pw = std::max(std::min(kAtlasPageSize, b.maxTextureW), w);
    int ph = std::max(std::min(kAtlasPageSize, b.maxTextureH), h);
    if (!addPage(pw, ph)) return false;
    page = static_cast<int>(b.pages.size()) - 1;
    if (!findRoom(b.pages.back(), w, h, where)) return false;
  }

  // Black is transparent; the colours next to the picture's edges are spread
  // into the black around them so filtering fades to the edge colour.
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < sprite.surface->h; ++y) {
    const std::uint32_t* src = row(sprite.surface, y);
    std::uint32_t* dst = &texels[static_cast<std::size_t>(y + kAtlasPadding) * w + kAtlasPadding];
    for (int x = 0; x < sprite.surface->w; ++x) {
      std::uint32_t rgb = src[x] & 0x00FFFFFFu;
      dst[x] = rgb == 0 ? 0u : rgb | 0xFF000000u;
    }
  }
  spreadEdgeColours(texels.data(), w, h, kAtlasPadding);
  if (SDL_UpdateTexture(b.pages[static_cast<std::size_t>(page)].texture, &where, texels.data(),
                        w * 4) != 0) {
    return false;
  }
  sprite.page = page;
  sprite.slot = {where.x + kAtlasPadding, where.y + kAtlasPadding, sprite.surface->w,
                 sprite.surface->h};
  return true;
}

bool atlasSlot(int n, SDL_Texture** texture, SDL_Rect* slot) {
  Sprite* s = findSprite(n);
  if (s == nullptr || !placeInAtlas(*s)) return false;
  *texture = backend().pages[static_cast<std::size_t>(s->page)].texture;
  *slot = s->slot;
  return true;
}

void releaseSprites() {
  Backend& b = backend();
  for (auto& [n, s] : b.sprites) freeSprite(s);
  b.sprites.clear();
  for (AtlasPage& p : b.pages) SDL_DestroyTexture(p.texture);
  b.pages.clear();
}

std::vector<std::uint32_t> readPicture(int x, int y, int w, int h) {
  Backend& b = backend();
  std::vector<std::uint32_t> pixels;
  if (!b.renderer || w <= 0 || h <= 0) return pixels;
  flushBatch();
  pixels.resize(static_cast<std::size_t>(w) * h);
  SDL_Rect r{x, y, w, h};
  if (SDL_RenderReadPixels(b.renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
    pixels.clear();
  }
  return pixels;
}

}  // namespace platform::sdl

namespace platform {

using sdl::backend;
using sdl::Sprite;

bool loadSprite(int n, const std::string& name) {
  // SDL allocates whatever a header claims; an implausible file is missing.
  if (!plausibleBmpFile(nativePath(name))) return false;
  SDL_Surface* raw = SDL_LoadBMP(nativePath(name).c_str());
  if (raw == nullptr) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s == nullptr) return false;
  sdl::adoptSprite(n, s, true);
  return true;
}

bool hasSprite(int n) { return sdl::findSprite(n) != nullptr; }

int spriteWidth(int n) {
  Sprite* s = sdl::findSprite(n);
  return s ? s->surface->w : 0;
}

int spriteHeight(int n) {
  Sprite* s = sdl::findSprite(n);
  return s ? s->surface->h : 0;
}

void setSourceRect(int n, int x, int y, int w, int h) {
  Sprite* s = sdl::findSprite(n);
  if (s == nullptr) return;
  SDL_Rect wanted{x, y, w, h};
  SDL_Rect bounds{0, 0, s->surface->w, s->surface->h};
  if (!SDL_IntersectRect(&wanted, &bounds, &s->source)) s->source = {0, 0, 0, 0};
}

void copySprite(int n, int x, int y) {
  auto& b = backend();
  Sprite* s = sdl::findSprite(n);
  if (s == nullptr || !b.renderer) return;
  SDL_Rect src = s->source;
  SDL_Rect dst{x, y, src.w, src.h};
  if (!sdl::clipToPicture(src, dst)) return;
  sdl::flushBatch();
  // The atlas holds black as transparent; an opaque copy needs the file's
  // own black, so it gets a plain texture of its own.
  if (s->opaque == nullptr) {
    s->opaque = SDL_CreateTextureFromSurface(b.renderer, s->surface);
    if (s->opaque == nullptr) return;
    SDL_SetTextureBlendMode(s->opaque, SDL_BLENDMODE_NONE);
  }
  SDL_RenderCopy(b.renderer, s->opaque, &src, &dst);
}

void copySpriteKeyed(int n, int x, int y) {
  auto& b = backend();
  Sprite* s = sdl::findSprite(n);
  if (s == nullptr || !b.renderer || !sdl::placeInAtlas(*s)) return;
  SDL_Rect src = s->source;
  SDL_Rect dst{x, y, src.w, src.h};
  if (!sdl::clipToPicture(src, dst)) return;
  sdl::flushBatch();
  src.x += s->slot.x;
  src.y += s->slot.y;
  SDL_Texture* page = b.pages[static_cast<std::size_t>(s->page)].texture;
  SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(page, 255);
  SDL_RenderCopy(b.renderer, page, &src, &dst);
}

void cutSprite(int from, int to, int x, int y, int w, int h) {
  Sprite* s = sdl::findSprite(from);
  if (s == nullptr) return;
  SDL_Rect wanted{x, y, w, h};
  SDL_Rect bounds{0, 0, s->surface->w, s->surface->h};
  SDL_Rect cut;
  if (!SDL_IntersectRect(&wanted, &bounds, &cut)) return;
  SDL_Surface* piece = sdl::newSurface(cut.w, cut.h);
  if (piece == nullptr) return;
  for (int r = 0; r < cut.h; ++r) {
    std::memcpy(sdl::row(piece, r), sdl::row(s->surface, cut.y + r) + cut.x,
                static_cast<std::size_t>(cut.w) * 4);
  }
  sdl::adoptSprite(to, piece, true);
}

void grabScreen(int n, int x, int y, int w, int h) {
  auto& b = backend();
  if (!b.renderer || !b.target) return;
  SDL_Rect wanted{x, y, w, h};
  SDL_Rect screen{0, 0, b.pictureW, b.pictureH};
  SDL_Rect r;
  if (!SDL_IntersectRect(&wanted, &screen, &r)) return;
  sdl::flushBatch();
  SDL_Surface* s = sdl::newSurface(r.w, r.h);
  if (s == nullptr) return;
  if (SDL_RenderReadPixels(b.renderer, &r, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return;
  }
  sdl::adoptSprite(n, s, false);
}

bool saveSprite(int n, const std::string& name) {
  Sprite* s = sdl::findSprite(n);
  if (s == nullptr) return false;
  // SDL writes 32 bits for a surface with a colour key or alpha; a keyless
  // BGR24 surface goes out as the plain 24-bit bottom-up file.
  SDL_Surface* out = SDL_ConvertSurfaceFormat(s->surface, SDL_PIXELFORMAT_BGR24, 0);
  if (out == nullptr) return false;
  SDL_SetColorKey(out, SDL_FALSE, 0);
  bool ok = SDL_SaveBMP(out, nativePath(name).c_str()) == 0;
  SDL_FreeSurface(out);
  return ok;
}

}  // namespace platform
