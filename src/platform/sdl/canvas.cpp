// The picture composed at its own size in a texture, the canvas, and copied
// into the window once a frame, scaled with linear filtering. What a frame
// costs then hardly depends on the screen: only that one copy grows with
// the window. A window of the picture's own size is drawn into straight.
#include <cstring>

#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

bool ensureCanvas(Backend& b) {
  if (b.canvas != nullptr) return true;
  b.canvas = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               b.pictureW, b.pictureH);
  if (b.canvas == nullptr) return false;
  SDL_SetTextureBlendMode(b.canvas, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(b.canvas, SDL_ScaleModeLinear);
  return true;
}

// The canvas, scaled into its place between black bars, left in the
// window's back buffer.
void copyCanvasToWindow(Backend& b) {
  SDL_SetRenderTarget(b.renderer, nullptr);
  SDL_RenderSetViewport(b.renderer, nullptr);
  SDL_RenderSetScale(b.renderer, 1.0f, 1.0f);
  SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
  SDL_RenderClear(b.renderer);
  int outW = 0;
  int outH = 0;
  windowOutputSize(b, &outW, &outH);
  const SDL_Rect place = letterbox(outW, outH, b.pictureW, b.pictureH);
  if (place.w > 0 && place.h > 0) SDL_RenderCopy(b.renderer, b.canvas, nullptr, &place);
}

}  // namespace

void windowOutputSize(const Backend& b, int* w, int* h) {
  // With a texture as the target SDL answers with the texture's size.
  if (SDL_GetRenderTarget(b.renderer) == nullptr) {
    SDL_GetRendererOutputSize(b.renderer, w, h);
    return;
  }
  SDL_GetWindowSizeInPixels(b.window, w, h);
}

bool rasterisesOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0)
    return true;
  if (SDL_GL_GetCurrentContext() == nullptr) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const char* text = reinterpret_cast<const char*>(name);
  for (const char* cpu : {"llvmpipe", "softpipe", "software"}) {
    if (SDL_strcasestr(text, cpu) != nullptr) return true;
  }
  return false;
}

bool drawsDirect(const char* asked, bool cpuRaster) {
  if (asked != nullptr && std::strcmp(asked, "direct") == 0) return true;
  if (asked != nullptr && std::strcmp(asked, "once") == 0) return false;
  // A rasteriser on the CPU pays for every textured pixel: one scaled copy
  // of the whole picture there costs more than all of a frame drawn
  // straight into the window, where the black background costs nothing.
  return cpuRaster;
}

void chooseCanvas(Backend& b) {
  int outW = 0;
  int outH = 0;
  windowOutputSize(b, &outW, &outH);
  const bool ownSize = outW == b.pictureW && outH == b.pictureH;
  // Minimised, the window has no size to decide by: keep the last choice.
  if (outW <= 0 || outH <= 0) return;
  b.composing = !b.drawDirect && !b.windowOnly && !ownSize && ensureCanvas(b);
}

void showCanvas(Backend& b) {
  if (!b.composing || b.canvas == nullptr) return;
  copyCanvasToWindow(b);
}

void backToCanvas(Backend& b) {
  if (b.composing) placePicture(b);
}

void releaseCanvas(Backend& b) {
  if (b.canvas) SDL_DestroyTexture(b.canvas);
  b.canvas = nullptr;
  b.composing = false;
}

void recoverTextures(Backend& b, bool deviceLost) {
  flushBatch();
  if (deviceLost) {
    // Nothing the old device held can be drawn from: the frame on its way
    // is given up, every texture is made again from the pictures in memory.
    resetFrameRecord();
    releaseCanvas(b);
    restoreSpriteTextures();
    chooseCanvas(b);
    placePicture(b);
    return;
  }
  // Only what was drawn into textures is gone: the pictures are still
  // there, and the frame so far is drawn again from its record.
  redrawFrameRecord();
}

}  // namespace platform::sdl
