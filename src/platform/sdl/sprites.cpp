// Sprites: pixel surfaces with the file's colours, each placed in the shared
// atlas texture the quads and keyed copies draw from; cuts, grabs, saves.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/common/bmp.h"
#include "platform/common/picture.h"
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

bool isFlat(SDL_Surface* s) {
  const std::uint32_t first = row(s, 0)[0];
  if ((first & 0xFFFFFFu) == 0) return false;
  for (int y = 0; y < s->h; ++y) {
    const std::uint32_t* p = row(s, y);
    for (int x = 0; x < s->w; ++x) {
      if (p[x] != first) return false;
    }
  }
  return true;
}

void freeSprite(Sprite& s) {
  if (s.surface) SDL_FreeSurface(s.surface);
  // This frame may have drawn from it, and a grab would draw it again.
  retireTexture(s.opaque);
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
  s.flat = isFlat(surface);
  s.ink = inkWithin(surface, {0, 0, surface->w, surface->h});
  if (place && b.renderer) placeInAtlas(s);
}

Sprite* findSprite(int n) {
  auto& sprites = backend().sprites;
  auto it = sprites.find(n);
  return it == sprites.end() || it->second.surface == nullptr ? nullptr : &it->second;
}

// Bottom-left on a skyline: each picture goes where its top edge ends up
// lowest, leftmost among equals. The skyline holds the height in use from
// each x on, as segments from left to right.
bool findRoom(AtlasPage& page, int w, int h, SDL_Rect& where) {
  if (w > page.limitW || h > page.limitH) return false;
  auto& line = page.skyline;
  if (line.empty()) line.push_back({0, 0, page.limitW});
  int bestY = page.limitH + 1;
  int bestX = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int x = line[i].x;
    if (x + w > page.limitW) break;
    int y = 0;
    for (std::size_t j = i; j < line.size() && line[j].x < x + w; ++j) y = std::max(y, line[j].y);
    if (y + h <= page.limitH && y < bestY) {
      bestY = y;
      bestX = x;
    }
  }
  if (bestY > page.limitH) return false;
  // The new segment replaces whatever the picture covers; a segment it only
  // partly covers keeps its right end.
  std::vector<AtlasSkyline> next;
  next.reserve(line.size() + 2);
  for (const AtlasSkyline& seg : line) {
    const int end = seg.x + seg.width;
    if (end <= bestX || seg.x >= bestX + w) {
      next.push_back(seg);
      continue;
    }
    if (seg.x < bestX) next.push_back({seg.x, seg.y, bestX - seg.x});
    if (seg.x <= bestX) next.push_back({bestX, bestY + h, w});
    if (end > bestX + w) next.push_back({bestX + w, seg.y, end - bestX - w});
  }
  line.clear();
  for (const AtlasSkyline& seg : next) {
    if (!line.empty() && line.back().y == seg.y) {
      line.back().width += seg.width;
    } else {
      line.push_back(seg);
    }
  }
  where = {bestX, bestY, w, h};
  page.usedWidth = std::max(page.usedWidth, bestX + w);
  page.usedHeight = std::max(page.usedHeight, bestY + h);
  return true;
}

int powerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// The texels a sprite has in the atlas: black is transparent, and the
// colours next to the picture's edges are spread into the black around
// them so filtering fades to the edge colour.
std::vector<std::uint32_t> atlasTexels(const SDL_Surface* surface) {
  const int w = surface->w + 2 * kAtlasPadding;
  const int h = surface->h + 2 * kAtlasPadding;
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < surface->h; ++y) {
    const std::uint32_t* src = row(const_cast<SDL_Surface*>(surface), y);
    std::uint32_t* dst = &texels[static_cast<std::size_t>(y + kAtlasPadding) * w + kAtlasPadding];
    for (int x = 0; x < surface->w; ++x) {
      std::uint32_t rgb = src[x] & 0x00FFFFFFu;
      dst[x] = rgb == 0 ? 0u : rgb | 0xFF000000u;
    }
  }
  spreadEdgeColours(texels.data(), w, h, kAtlasPadding);
  return texels;
}

bool upload(SDL_Texture* texture, const Sprite& s) {
  const SDL_Rect where{s.slot.x - kAtlasPadding, s.slot.y - kAtlasPadding,
                       s.surface->w + 2 * kAtlasPadding, s.surface->h + 2 * kAtlasPadding};
  std::vector<std::uint32_t> texels = atlasTexels(s.surface);
  return SDL_UpdateTexture(texture, &where, texels.data(), where.w * 4) == 0;
}

// The texture only covers what the page uses, in powers of two so that the
// texture coordinates of a texel keep their exact value through growth.
// Growing it draws the page's pictures into a larger texture; the old one
// goes once the frame is over, as queued draws may still point at it.
bool coverUsedPart(int index) {
  Backend& b = backend();
  AtlasPage& page = b.pages[static_cast<std::size_t>(index)];
  const int w = std::min(page.limitW, powerOfTwoAtLeast(page.usedWidth));
  const int h = std::min(page.limitH, powerOfTwoAtLeast(page.usedHeight));
  if (page.texture != nullptr && w <= page.width && h <= page.height) return true;
  if (b.batch.page == index) flushBatch();
  SDL_Texture* t =
      SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t == nullptr) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, b.quadScale);
  // Static textures start out undefined; the padding between pictures must
  // be transparent. A band at a time keeps the buffer for it small.
  const int band = std::max(1, std::min(h, (256 * 1024) / w));
  std::vector<std::uint32_t> clear(static_cast<std::size_t>(w) * band, 0);
  for (int y = 0; y < h; y += band) {
    const SDL_Rect rows{0, y, w, std::min(band, h - y)};
    SDL_UpdateTexture(t, &rows, clear.data(), w * 4);
  }
  retireTexture(page.texture);
  page.texture = t;
  page.width = w;
  page.height = h;
  for (auto& [n, s] : b.sprites) {
    if (s.page == index && s.surface != nullptr) upload(t, s);
  }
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
    // A second page breaks batches between the two, so pages may grow as
    // large as the renderer allows; a picture larger than that gets a page
    // of its own.
    AtlasPage fresh;
    fresh.limitW = std::max(std::min(kAtlasPackWidth, b.maxTextureW), w);
    fresh.limitH = std::max(std::min(kAtlasPageSize, b.maxTextureH), h);
    b.pages.push_back(std::move(fresh));
    page = static_cast<int>(b.pages.size()) - 1;
    if (!findRoom(b.pages.back(), w, h, where)) return false;
  }
  sprite.page = page;
  sprite.slot = {where.x + kAtlasPadding, where.y + kAtlasPadding, sprite.surface->w,
                 sprite.surface->h};
  AtlasPage& p = b.pages[static_cast<std::size_t>(page)];
  const SDL_Texture* before = p.texture;
  // A grown texture already holds every picture of the page, this one too.
  if (coverUsedPart(page) && (p.texture != before || upload(p.texture, sprite))) return true;
  sprite.page = -1;
  return false;
}

SDL_Rect inkWithin(const SDL_Surface* surface, const SDL_Rect& r) {
  int left = r.x + r.w;
  int right = r.x;
  int top = r.y + r.h;
  int bottom = r.y;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint32_t* p = row(const_cast<SDL_Surface*>(surface), y);
    for (int x = r.x; x < r.x + r.w; ++x) {
      if ((p[x] & 0xFFFFFFu) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (left >= right) return {r.x, r.y, 0, 0};
  left = std::max(r.x, left - 1);
  top = std::max(r.y, top - 1);
  right = std::min(r.x + r.w, right + 1);
  bottom = std::min(r.y + r.h, bottom + 1);
  return {left, top, right - left, bottom - top};
}

constexpr std::size_t kInksKept = 4096;

SDL_Rect inkOfCell(Sprite& sprite, const SDL_Rect& r) {
  if (!backend().drawInkOnly) return r;
  if (r.x == 0 && r.y == 0 && r.w == sprite.surface->w && r.h == sprite.surface->h) {
    return sprite.ink;
  }
  const auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
  const std::uint64_t key = part(r.x) | part(r.y) << 16 | part(r.w) << 32 | part(r.h) << 48;
  auto it = sprite.inks.find(key);
  if (it != sprite.inks.end()) return it->second;
  // Text cut at the picture's edge asks for ever new rectangles; the few
  // cells drawn every frame are soon found again.
  if (sprite.inks.size() >= kInksKept) sprite.inks.clear();
  return sprite.inks.emplace(key, inkWithin(sprite.surface, r)).first->second;
}

bool atlasSlot(int n, SDL_Texture** texture, SDL_Rect* slot) {
  Sprite* s = findSprite(n);
  if (s == nullptr || !placeInAtlas(*s)) return false;
  *texture = backend().pages[static_cast<std::size_t>(s->page)].texture;
  *slot = s->slot;
  return true;
}

void restoreSpriteTextures() {
  Backend& b = backend();
  for (auto& [n, s] : b.sprites) {
    retireTexture(s.opaque);
    s.opaque = nullptr;  // made again at the next opaque copy
  }
  for (std::size_t i = 0; i < b.pages.size(); ++i) {
    AtlasPage& page = b.pages[i];
    retireTexture(page.texture);
    page.texture = nullptr;
    page.width = 0;
    page.height = 0;
    coverUsedPart(static_cast<int>(i));
  }
}

void releaseSprites() {
  Backend& b = backend();
  for (auto& [n, s] : b.sprites) freeSprite(s);
  b.sprites.clear();
  for (AtlasPage& p : b.pages) retireTexture(p.texture);
  b.pages.clear();
  resetFrameRecord();
}

}  // namespace platform::sdl

namespace platform {

using sdl::backend;
using sdl::Sprite;

bool loadSprite(int n, const std::string& name) {
  SDL_Surface* s = loadPicture(nativePath(name));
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
    // Linear, so that in a window scaled from the picture it looks as
    // smooth as the rest; at the picture's own size it samples exactly.
    SDL_SetTextureScaleMode(s->opaque, SDL_ScaleModeLinear);
  }
  sdl::drawCopy(s->opaque, SDL_BLENDMODE_NONE, src, dst);
}

void copySpriteKeyed(int n, int x, int y) {
  auto& b = backend();
  Sprite* s = sdl::findSprite(n);
  if (s == nullptr || !b.renderer || !sdl::placeInAtlas(*s)) return;
  SDL_Rect src = s->source;
  SDL_Rect dst{x, y, src.w, src.h};
  if (!sdl::clipToPicture(src, dst)) return;
  // A copy is one texel to one pixel, so its ink moves both rectangles alike.
  const SDL_Rect ink = sdl::inkOfCell(*s, src);
  if (ink.w <= 0 || ink.h <= 0) return;
  const SDL_Rect cell{src.x + s->slot.x, src.y + s->slot.y, src.w, src.h};
  dst = {dst.x + ink.x - src.x, dst.y + ink.y - src.y, ink.w, ink.h};
  src = {ink.x + s->slot.x, ink.y + s->slot.y, ink.w, ink.h};
  sdl::queueKeyedCopy(s->page, src, dst, cell);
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
  SDL_Rect wanted{x, y, w, h};
  SDL_Rect screen{0, 0, b.pictureW, b.pictureH};
  SDL_Rect r;
  if (!SDL_IntersectRect(&wanted, &screen, &r)) return;
  // The picture at its own size, not the window's scaled copy of it.
  std::vector<std::uint32_t> pixels = sdl::readPicture(r.x, r.y, r.w, r.h);
  if (pixels.empty()) return;
  SDL_Surface* s = sdl::newSurface(r.w, r.h);
  if (s == nullptr) return;
  for (int y = 0; y < r.h; ++y) {
    std::memcpy(sdl::row(s, y), &pixels[static_cast<std::size_t>(y) * r.w],
                static_cast<std::size_t>(r.w) * 4);
  }
  sdl::adoptSprite(n, s, false);
}

bool saveSprite(int n, const std::string& name) {
  Sprite* s = sdl::findSprite(n);
  if (s == nullptr) return false;
  const int w = s->surface->w;
  const int h = s->surface->h;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = sdl::row(s->surface, y);
    for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = src[x] & 0xFFFFFF;
  }
  // A new screenshot replaces the last one whole or not at all.
  return replaceFile(name, encodeBmp24(w, h, pixels));
}

}  // namespace platform
