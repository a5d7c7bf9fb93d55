// Everything drawn since the last clear, kept so that a grab can draw the
// frame again at the picture's own size, and the clear that starts a frame.
#include <vector>

#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

void drawCommand(const DrawCommand& c, float scaleX, float scaleY) {
  Backend& b = backend();
  if (c.texture == nullptr) {
    SDL_SetRenderDrawColor(b.renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    SDL_RenderClear(b.renderer);
    return;
  }
  if (c.vertexCount > 0) {
    drawGeometry(c.texture, c.blend, &b.frame.vertices[c.firstVertex], c.vertexCount, scaleX,
                 scaleY);
    return;
  }
  SDL_SetTextureBlendMode(c.texture, c.blend);
  SDL_SetTextureAlphaMod(c.texture, 255);
  SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
  const SDL_FRect dst{
      static_cast<float>(c.target.x) * scaleX, static_cast<float>(c.target.y) * scaleY,
      static_cast<float>(c.target.w) * scaleX, static_cast<float>(c.target.h) * scaleY};
  SDL_RenderCopyF(b.renderer, c.texture, &c.source, &dst);
}

// Draws the frame again into a texture of the picture's own size, exactly
// as it would have been drawn there in the first place, and leaves that
// texture as the render target. Only what was drawn since the last replay
// is added.
bool replayFrame() {
  Backend& b = backend();
  flushBatch();
  FrameRecord& f = b.frame;
  if (f.replay == nullptr) {
    f.replay = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 b.pictureW, b.pictureH);
    if (f.replay == nullptr) return false;
    f.replayed = 0;
  }
  if (SDL_SetRenderTarget(b.renderer, f.replay) != 0) return false;
  if (f.replayed == 0) {
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
    SDL_RenderClear(b.renderer);
  }
  for (; f.replayed < f.commands.size(); ++f.replayed) drawCommand(f.commands[f.replayed], 1, 1);
  return true;
}

}  // namespace

void redrawFrameRecord() {
  Backend& b = backend();
  FrameRecord& f = b.frame;
  // A replay is a target texture too: it is drawn again when next needed.
  if (f.replay) SDL_DestroyTexture(f.replay);
  f.replay = nullptr;
  f.replayed = 0;
  placePicture(b);
  for (const DrawCommand& c : f.commands) drawCommand(c, b.scaleX, b.scaleY);
}

void drawCopy(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src, const SDL_Rect& dst) {
  Backend& b = backend();
  flushBatch();
  DrawCommand c;
  c.texture = texture;
  c.blend = blend;
  c.source = src;
  c.target = dst;
  c.colour = {b.shade, b.shade, b.shade, 255};
  b.frame.commands.push_back(c);
  drawCommand(c, b.scaleX, b.scaleY);
}

void retireTexture(SDL_Texture* texture) {
  if (texture != nullptr) backend().frame.retired.push_back(texture);
}

void resetFrameRecord() {
  Backend& b = backend();
  FrameRecord& f = b.frame;
  f.vertices.clear();
  f.commands.clear();
  b.batch.first = 0;
  for (SDL_Texture* t : f.retired) SDL_DestroyTexture(t);
  f.retired.clear();
  // The replay costs a picture's worth of memory; only frames that are
  // grabbed need one.
  if (f.replay) SDL_DestroyTexture(f.replay);
  f.replay = nullptr;
  f.replayed = 0;
}

void clearFrame(SDL_Color colour) {
  Backend& b = backend();
  // A veil belongs to the picture it was asked for in.
  b.shade = 255;
  if (!b.renderer || !b.screenOpen) return;
  flushBatch();
  resetFrameRecord();
  chooseCanvas(b);
  placePicture(b);
  DrawCommand c;
  c.colour = colour;
  b.frame.commands.push_back(c);
  drawCommand(c, 1, 1);
  ++b.clears;
  b.frame.cleared = true;
}

std::vector<std::uint32_t> readPicture(int x, int y, int w, int h) {
  Backend& b = backend();
  std::vector<std::uint32_t> pixels;
  if (!b.renderer || !b.screenOpen || w <= 0 || h <= 0) return pixels;
  // The canvas, or a window showing the picture at its own size until the
  // flip, holds it pixel for pixel: read it there, exactly as it is shown.
  // Drawing it again into a texture can differ in a pixel or two, as SDL
  // draws into textures upside down and triangle edges round the other way
  // there.
  const bool inWindow =
      b.composing || (b.frame.cleared && b.shown.w == b.pictureW && b.shown.h == b.pictureH);
  if (inWindow) flushBatch();
  if (inWindow || replayFrame()) {
    pixels.resize(static_cast<std::size_t>(w) * h);
    SDL_Rect r{x, y, w, h};
    if (SDL_RenderReadPixels(b.renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
      pixels.clear();
    }
  }
  if (!inWindow) placePicture(b);
  return pixels;
}

std::vector<std::uint32_t> readWindow(int* w, int* h) {
  Backend& b = backend();
  std::vector<std::uint32_t> pixels;
  *w = 0;
  *h = 0;
  if (!b.renderer || !b.screenOpen) return pixels;
  flushBatch();
  windowOutputSize(b, w, h);
  if (*w <= 0 || *h <= 0) return pixels;
  pixels.resize(static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h));
  if (b.composing) {
    showCanvas(b);
  } else {
    // Pixels are read within the viewport: open it to the whole window.
    SDL_RenderSetViewport(b.renderer, nullptr);
  }
  if (SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), *w * 4) !=
      0) {
    pixels.clear();
  }
  placePicture(b);
  return pixels;
}

}  // namespace platform::sdl

namespace platform {

// The one clear of a frame: the canvas, or bars and picture at once where
// the window is drawn into straight.
void clearScreen() { sdl::clearFrame({0, 0, 0, 255}); }

}  // namespace platform
