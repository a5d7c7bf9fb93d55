// Textured quads and their batches. Every quad between beginBatch and
// endBatch becomes four vertices in one buffer; the buffer goes to the GPU in
// one SDL_RenderGeometry call whenever something would otherwise draw out of
// order (a blend change, a 2D copy, a grab, the flip) or the batch ends.
#include <algorithm>
#include <cmath>

#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

constexpr float kDegToRad = 0.017453292f;

Quad* findQuad(int n) {
  auto& quads = backend().quads;
  if (n < 0 || static_cast<std::size_t>(n) >= quads.size()) return nullptr;
  Quad* q = &quads[static_cast<std::size_t>(n)];
  return q->sprite ? q : nullptr;
}

// Quad n when drawing it at this opacity shows anything, its sprite placed
// in the atlas; null otherwise.
Quad* quadToDraw(int n, Uint8 alpha) {
  Quad* q = findQuad(n);
  // Opacity 0 adds nothing in either blend mode.
  if (q == nullptr || !backend().renderer || alpha == 0) return nullptr;
  Sprite& sprite = *q->sprite;
  return sprite.surface != nullptr && placeInAtlas(sprite) ? q : nullptr;
}

void appendQuad(std::vector<SDL_Vertex>& vertices, const Quad& q, const SDL_Rect& slot,
                const AtlasPage& page, int x, int y, SDL_Color colour) {
  // Only the sprite's ink is drawn: the rest of its quad would add nothing.
  const SDL_Rect ink = backend().drawInkOnly
                           ? q.sprite->ink
                           : SDL_Rect{0, 0, q.sprite->surface->w, q.sprite->surface->h};
  const auto sw = static_cast<float>(q.sprite->surface->w);
  const auto sh = static_cast<float>(q.sprite->surface->h);
  const auto pw = static_cast<float>(page.width);
  const auto ph = static_cast<float>(page.height);
  const float u0 = static_cast<float>(slot.x + ink.x) / pw;
  const float v0 = static_cast<float>(slot.y + ink.y) / ph;
  const float u1 = static_cast<float>(slot.x + ink.x + ink.w) / pw;
  const float v1 = static_cast<float>(slot.y + ink.y + ink.h) / ph;
  const float hw = static_cast<float>(q.w) / 2.0f;
  const float hh = static_cast<float>(q.h) / 2.0f;
  const float cx = static_cast<float>(x) + hw;
  const float cy = static_cast<float>(y) + hh;
  // The ink's edges within the quad; a side the ink reaches stays exactly
  // where the whole quad's edge is.
  const float left = static_cast<float>(q.w) * (static_cast<float>(ink.x) / sw) - hw;
  const float right = static_cast<float>(q.w) * (static_cast<float>(ink.x + ink.w) / sw) - hw;
  const float top = static_cast<float>(q.h) * (static_cast<float>(ink.y) / sh) - hh;
  const float bottom = static_cast<float>(q.h) * (static_cast<float>(ink.y + ink.h) / sh) - hh;
  const float corners[4][4] = {
      {left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
  // Turned a + 90 degrees clockwise (y points down, so clockwise is the
  // positive sense): a picture pointing up in its file then points along a.
  float c = 1.0f;
  float s = 0.0f;
  if (q.rotated) {
    const float turn = static_cast<float>(q.angle % 360 + 90) * kDegToRad;
    c = std::cos(turn);
    s = std::sin(turn);
  }
  const std::size_t base = vertices.size();
  vertices.resize(base + 4);
  SDL_Vertex* v = &vertices[base];
  for (const auto& k : corners) {
    v->position.x = cx + k[0] * c - k[1] * s;
    v->position.y = cy + k[0] * s + k[1] * c;
    v->color = colour;
    v->tex_coord = {k[2], k[3]};
    ++v;
  }
}

// Every quad is the same two triangles of its own four vertices.
const int* indicesFor(std::size_t vertexCount) {
  auto& indices = backend().quadIndices;
  const std::size_t quads = vertexCount / 4;
  for (std::size_t q = indices.size() / 6; q < quads; ++q) {
    const int first = static_cast<int>(4 * q);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
  }
  return indices.data();
}

// Window pixel edges, clamped to the viewport while still floats so that a
// huge zoom cannot overflow the conversion.
int floorWithin(float v, int limit) {
  return static_cast<int>(std::floor(std::clamp(v, 0.0f, static_cast<float>(limit))));
}

int ceilWithin(float v, int limit) {
  return static_cast<int>(std::ceil(std::clamp(v, 0.0f, static_cast<float>(limit))));
}

// A plain fill standing in for a textured quad of one colour: the texel
// times the quad's vertex colour, as the GPU would have multiplied them.
void setFillColour(SDL_Renderer* renderer, SDL_BlendMode blend, std::uint32_t rgb,
                   SDL_Color vertex) {
  const auto times = [](std::uint32_t texel, Uint8 by) {
    return static_cast<Uint8>(((texel & 0xFF) * by + 127) / 255);
  };
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, times(rgb >> 16, vertex.r), times(rgb >> 8, vertex.g),
                         times(rgb, vertex.b), vertex.a);
}

}  // namespace

void drawGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                  std::size_t count, float scaleX, float scaleY) {
  Backend& b = backend();
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureAlphaMod(texture, 255);
  // The window shows the picture scaled; SDL's own scale would do the same
  // but also moves the viewport, which must stay in window pixels.
  if (scaleX != 1.0f || scaleY != 1.0f) {
    b.scaled.assign(vertices, vertices + count);
    for (SDL_Vertex& v : b.scaled) {
      v.position.x *= scaleX;
      v.position.y *= scaleY;
    }
    vertices = b.scaled.data();
  }
  SDL_RenderGeometry(b.renderer, texture, vertices, static_cast<int>(count), indicesFor(count),
                     static_cast<int>(count / 4 * 6));
}

bool drawFlatQuad(const DrawCommand& c, const SDL_Rect& view, float scaleX, float scaleY) {
  Backend& b = backend();
  const SDL_Vertex* v = &b.frame.vertices[c.firstVertex];
  const float x0 = v[0].position.x;
  const float y0 = v[0].position.y;
  const float x1 = v[2].position.x;
  const float y1 = v[2].position.y;
  // Half a texel in from each edge the filter reads only the picture itself;
  // two window pixels more keep rounding on the safe side.
  const float halfW = (x1 - x0) / static_cast<float>(c.flat->surface->w) / 2.0f;
  const float halfH = (y1 - y0) / static_cast<float>(c.flat->surface->h) / 2.0f;
  const int outL = floorWithin(x0 * scaleX, view.w);
  const int outT = floorWithin(y0 * scaleY, view.h);
  const int outR = ceilWithin(x1 * scaleX, view.w);
  const int outB = ceilWithin(y1 * scaleY, view.h);
  const int inL = std::max(outL, floorWithin((x0 + halfW) * scaleX, view.w) + 2);
  const int inT = std::max(outT, floorWithin((y0 + halfH) * scaleY, view.h) + 2);
  const int inR = std::min(outR, ceilWithin((x1 - halfW) * scaleX, view.w) - 2);
  const int inB = std::min(outB, ceilWithin((y1 - halfH) * scaleY, view.h) - 2);
  if (inR - inL < 64 || inB - inT < 64 || (inR - inL) * (inB - inT) < 256 * 256) return false;
  // The edges: the very same quad, each time cut to one strip, so every
  // pixel there comes out exactly as from the whole quad.
  const SDL_Rect strips[4] = {{outL, outT, outR - outL, inT - outT},
                              {outL, inB, outR - outL, outB - inB},
                              {outL, inT, inL - outL, inB - inT},
                              {inR, inT, outR - inR, inB - inT}};
  for (const SDL_Rect& strip : strips) {
    if (strip.w <= 0 || strip.h <= 0) continue;
    SDL_RenderSetClipRect(b.renderer, &strip);
    drawGeometry(c.texture, c.blend, v, 4, scaleX, scaleY);
  }
  SDL_RenderSetClipRect(b.renderer, nullptr);
  // Inside, texel times vertex colour is the picture's colour at the
  // quad's opacity: the same fragment a plain fill gives, without a texture.
  const std::uint32_t rgb = static_cast<const std::uint32_t*>(c.flat->surface->pixels)[0];
  setFillColour(b.renderer, c.blend, rgb, v[0].color);
  const SDL_Rect inside{inL, inT, inR - inL, inB - inT};
  SDL_RenderFillRect(b.renderer, &inside);
  ++b.plainFills;
  SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_NONE);
  return true;
}

void queueKeyedCopy(int page, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& cell) {
  Backend& b = backend();
  QuadBatch& batch = b.batch;
  if (!batch.copies || batch.page != page) {
    flushBatch();
    batch.page = page;
    batch.copies = true;
  }
  const AtlasPage& p = b.pages[static_cast<std::size_t>(page)];
  // Texture coordinates as SDL computes them for a copy, so the texels
  // sampled are the same as copying the rectangle on its own.
  const float u0 = static_cast<float>(src.x) / static_cast<float>(p.width);
  const float v0 = static_cast<float>(src.y) / static_cast<float>(p.height);
  const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(p.width);
  const float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(p.height);
  const float x0 = static_cast<float>(dst.x);
  const float y0 = static_cast<float>(dst.y);
  const float x1 = static_cast<float>(dst.x + dst.w);
  const float y1 = static_cast<float>(dst.y + dst.h);
  const SDL_Color shaded{b.shade, b.shade, b.shade, 255};
  auto& vertices = b.frame.vertices;
  vertices.push_back({{x0, y0}, shaded, {u0, v0}});
  vertices.push_back({{x1, y0}, shaded, {u1, v0}});
  vertices.push_back({{x1, y1}, shaded, {u1, v1}});
  vertices.push_back({{x0, y1}, shaded, {u0, v1}});
  // Scaled and filtered, a copy's edge pixels would blend in the texels
  // just outside its cell: for a cell of the font sheet, the next glyph's
  // (the underscore's bar beside the blank). So a scaled window maps the
  // cell's edges half a texel inside them, and the part of the cell a copy
  // shows keeps its place on that map.
  const auto shift = [](int from, int length, int texels) {
    return (0.5f - static_cast<float>(from) / static_cast<float>(length)) /
           static_cast<float>(texels);
  };
  b.copyInsets.push_back({shift(src.x - cell.x, cell.w, p.width),
                          shift(src.y - cell.y, cell.h, p.height),
                          shift(src.x + src.w - cell.x, cell.w, p.width),
                          shift(src.y + src.h - cell.y, cell.h, p.height)});
}

void flushBatch() {
  Backend& b = backend();
  QuadBatch& batch = b.batch;
  auto& vertices = b.frame.vertices;
  const bool copies = batch.copies;
  batch.copies = false;
  std::vector<SDL_FRect>& insets = b.copyInsets;
  if (batch.first >= vertices.size()) {
    insets.clear();
    return;
  }
  const std::size_t first = batch.first;
  batch.first = vertices.size();
  if (!b.renderer || batch.page < 0 || static_cast<std::size_t>(batch.page) >= b.pages.size()) {
    vertices.resize(first);
    batch.first = first;
    insets.clear();
    return;
  }
  DrawCommand c;
  c.texture = b.pages[static_cast<std::size_t>(batch.page)].texture;
  c.blend = batch.blend == Blend::Additive && !copies ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  c.firstVertex = first;
  c.vertexCount = vertices.size() - first;
  if (c.vertexCount == 4 && batch.flat) c.flat = batch.flat;
  batch.flat = nullptr;
  b.frame.commands.push_back(c);
  ++b.geometryCalls;
  if (c.flat && drawFlatQuad(c, b.view, b.scaleX, b.scaleY)) return;
  if (copies && (b.scaleX != 1.0f || b.scaleY != 1.0f) && insets.size() * 4 == c.vertexCount) {
    b.inset.assign(vertices.begin() + static_cast<std::ptrdiff_t>(first), vertices.end());
    for (std::size_t q = 0; q < insets.size(); ++q) {
      const SDL_FRect& in = insets[q];
      SDL_Vertex* v = &b.inset[4 * q];
      v[0].tex_coord.x += in.x;
      v[0].tex_coord.y += in.y;
      v[1].tex_coord.x += in.w;
      v[1].tex_coord.y += in.y;
      v[2].tex_coord.x += in.w;
      v[2].tex_coord.y += in.h;
      v[3].tex_coord.x += in.x;
      v[3].tex_coord.y += in.h;
    }
    insets.clear();
    drawGeometry(c.texture, c.blend, b.inset.data(), b.inset.size(), b.scaleX, b.scaleY);
    return;
  }
  insets.clear();
  drawGeometry(c.texture, c.blend, &vertices[first], c.vertexCount, b.scaleX, b.scaleY);
}

}  // namespace platform::sdl

namespace platform {

using sdl::backend;

void setQuadQuality(int quality) {
  auto& b = backend();
  b.quadScale = quality == 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  sdl::flushBatch();
  for (auto& page : b.pages) {
    if (page.texture) SDL_SetTextureScaleMode(page.texture, b.quadScale);
  }
}

void makeQuad(int n) {
  auto& b = backend();
  auto it = b.sprites.find(n);
  if (n < 0 || n >= sdl::kQuadNumbers || it == b.sprites.end() || it->second.surface == nullptr) {
    return;
  }
  sdl::placeInAtlas(it->second);
  if (static_cast<std::size_t>(n) >= b.quads.size())
    b.quads.resize(static_cast<std::size_t>(n) + 1);
  b.quads[static_cast<std::size_t>(n)] =
      sdl::Quad{&it->second, it->second.surface->w, it->second.surface->h, false, 0};
}

void zoomQuad(int n, int w, int h) {
  sdl::Quad* q = sdl::findQuad(n);
  if (q == nullptr) return;
  q->w = w;
  q->h = h;
  q->rotated = false;
}

void rotateQuad(int n, int angle) {
  sdl::Quad* q = sdl::findQuad(n);
  if (q == nullptr) return;
  q->rotated = true;
  q->angle = angle;
}

void drawQuad(int n, int x, int y, int opacity) {
  auto& b = backend();
  const auto alpha = static_cast<Uint8>(opacity & 0xFF);
  sdl::Quad* q = sdl::quadToDraw(n, alpha);
  // All black, the quad would show nothing.
  if (q == nullptr || (b.drawInkOnly && (q->sprite->ink.w <= 0 || q->sprite->ink.h <= 0))) return;
  sdl::Sprite& sprite = *q->sprite;
  sdl::QuadBatch& batch = b.batch;
  if (batch.page != sprite.page || batch.copies) {
    sdl::flushBatch();
    batch.page = sprite.page;
  }
  // A large quad of one colour goes on its own, so that its inside can be
  // filled plainly.
  const bool flat = sprite.flat && !q->rotated && std::int64_t{q->w} * q->h >= 256 * 256;
  if (flat) sdl::flushBatch();
  sdl::appendQuad(b.frame.vertices, *q, sprite.slot, b.pages[static_cast<std::size_t>(batch.page)],
                  x, y, {b.shade, b.shade, b.shade, alpha});
  if (flat) {
    batch.flat = &sprite;
    sdl::flushBatch();
  }
  // Outside a batch a quad is drawn on its own, in order with the rest.
  if (!batch.open) sdl::flushBatch();
}

void fillQuad(int n, int x, int y, int opacity) {
  auto& b = backend();
  const auto alpha = static_cast<Uint8>(opacity & 0xFF);
  sdl::Quad* q = sdl::quadToDraw(n, alpha);
  if (q == nullptr) return;
  sdl::Sprite& sprite = *q->sprite;
  sdl::flushBatch();
  const sdl::AtlasPage& page = b.pages[static_cast<std::size_t>(sprite.page)];
  sdl::DrawCommand c;
  c.texture = page.texture;
  c.blend = b.batch.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  c.firstVertex = b.frame.vertices.size();
  c.vertexCount = 4;
  // A grab draws the frame again from its record: there the fill is the
  // box textured from between the centres of the picture's outer texels,
  // where a picture of one colour is that colour under any filter.
  const SDL_Color shaded{b.shade, b.shade, b.shade, alpha};
  const auto w = static_cast<float>(page.width);
  const auto h = static_cast<float>(page.height);
  const float u0 = (static_cast<float>(sprite.slot.x) + 0.5f) / w;
  const float v0 = (static_cast<float>(sprite.slot.y) + 0.5f) / h;
  const float u1 = (static_cast<float>(sprite.slot.x + sprite.slot.w) - 0.5f) / w;
  const float v1 = (static_cast<float>(sprite.slot.y + sprite.slot.h) - 0.5f) / h;
  const float x0 = static_cast<float>(x);
  const float y0 = static_cast<float>(y);
  const float x1 = x0 + static_cast<float>(q->w);
  const float y1 = y0 + static_cast<float>(q->h);
  auto& vertices = b.frame.vertices;
  vertices.push_back({{x0, y0}, shaded, {u0, v0}});
  vertices.push_back({{x1, y0}, shaded, {u1, v0}});
  vertices.push_back({{x1, y1}, shaded, {u1, v1}});
  vertices.push_back({{x0, y1}, shaded, {u0, v1}});
  b.batch.first = vertices.size();
  b.frame.commands.push_back(c);
  // In the window it is one plain fill: no texture to read, and no edge
  // where the filter reaches beyond the picture.
  const auto edge = [](float v, float scale) { return static_cast<int>(std::lround(v * scale)); };
  const SDL_Rect box{edge(x0, b.scaleX), edge(y0, b.scaleY),
                     edge(x1, b.scaleX) - edge(x0, b.scaleX),
                     edge(y1, b.scaleY) - edge(y0, b.scaleY)};
  const std::uint32_t rgb = static_cast<const std::uint32_t*>(sprite.surface->pixels)[0];
  sdl::setFillColour(b.renderer, c.blend, rgb, shaded);
  SDL_RenderFillRect(b.renderer, &box);
  ++b.plainFills;
  SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_NONE);
}

void beginBatch() {
  auto& batch = backend().batch;
  setBlend(Blend::Normal);
  batch.open = true;
}

void setBlend(Blend blend) {
  auto& batch = backend().batch;
  if (batch.blend == blend) return;
  sdl::flushBatch();
  batch.blend = blend;
}

void endBatch() {
  sdl::flushBatch();
  backend().batch.open = false;
}

void shadeDraws(int level) {
  // Only what is drawn from now on: quads already batched keep the shade
  // they were queued with in their vertices.
  backend().shade = static_cast<Uint8>(std::clamp(level, 0, 255));
}

}  // namespace platform
