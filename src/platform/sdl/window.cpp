// The window and its renderer, the picture's place in it, full screen and
// the window's events.
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

// Where SDL has a render driver of this name, its index; -1 otherwise.
int renderDriverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

// The game needs both render targets and SDL_RenderGeometry; a renderer
// that takes a triangle into a target texture has both.
bool rendererCanDrawQuads(SDL_Renderer* r) {
  if (!SDL_RenderTargetSupported(r)) return false;
  SDL_Texture* probe =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
  if (probe == nullptr) return false;
  bool ok = SDL_SetRenderTarget(r, probe) == 0;
  if (ok) {
    const SDL_Vertex tri[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                               {{4, 0}, {255, 255, 255, 255}, {1, 0}},
                               {{0, 4}, {255, 255, 255, 255}, {0, 1}}};
    ok = SDL_RenderGeometry(r, nullptr, tri, 3, nullptr, 0) == 0;
  }
  SDL_SetRenderTarget(r, nullptr);
  SDL_DestroyTexture(probe);
  return ok;
}

// Mesa's software rasteriser maps all of LLVM and, making its first
// shaders, touches tens of megabytes of its code that it needs again only
// for a new shader. Letting go of those pages costs nothing now (they are
// clean copies of the library file, read back from the page cache if ever
// needed) and keeps the game's resident memory to what it really uses.
// Only executable mappings: the library's writable and relocated pages
// are its own and must stay.
void releaseCompilerCode() {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long from = 0;
    unsigned long to = 0;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &from, &to, perms) != 3) continue;
    if (std::strcmp(perms, "r-xp") != 0 || std::strstr(line, "/libLLVM") == nullptr) continue;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  }
  std::fclose(maps);
}

// The first renderer that can draw the game. OpenGL ES 2 comes first:
// under Mesa's software rasteriser it draws as fast as desktop OpenGL, and
// its lighter context keeps about 3.5 MB less resident. Then whatever SDL
// prefers (the driver a player names in SDL_RENDER_DRIVER, if any), then
// SDL's own software renderer.
SDL_Renderer* createRenderer(SDL_Window* window, bool wantVsync) {
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                             (wantVsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  struct Try {
    int driver;  // -1: SDL's choice for the flags
    Uint32 flags;
  };
  std::vector<Try> tries;
  const int gles = SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? -1 : renderDriverIndex("opengles2");
  if (gles >= 0) tries.push_back({gles, accelerated});
  tries.push_back({-1, accelerated});
  tries.push_back({-1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE});
  for (const Try& t : tries) {
    SDL_Renderer* r = SDL_CreateRenderer(window, t.driver, t.flags);
    if (r == nullptr) continue;
    if (rendererCanDrawQuads(r)) {
      releaseCompilerCode();
      return r;
    }
    SDL_DestroyRenderer(r);
  }
  return nullptr;
}

void destroyWindow(Backend& b) {
  resetFrameRecord();
  releaseCanvas(b);
  if (b.renderer) SDL_DestroyRenderer(b.renderer);
  if (b.window) SDL_DestroyWindow(b.window);
  b.renderer = nullptr;
  b.window = nullptr;
  b.screenOpen = false;
}

// An X server without a window manager ignores the full-screen request, yet
// SDL then draws for the whole desktop: a window made as large as the
// desktop first shows the picture right either way.
void goFullScreen(Backend& b) {
  SDL_Rect desktop;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(b.window), &desktop) == 0) {
    SDL_SetWindowPosition(b.window, desktop.x, desktop.y);
    SDL_SetWindowSize(b.window, desktop.w, desktop.h);
  }
  SDL_SetWindowFullscreen(b.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The room the desktop leaves for windows, without the frame the window
// manager puts around this one (nothing known: no room given).
SDL_Rect roomForWindow(SDL_Window* window, int display) {
  SDL_Rect usable{0, 0, 0, 0};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 0, 0};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window != nullptr && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    usable.w -= left + right;
    usable.h -= top + bottom;
  }
  return usable;
}

// A window of the picture's own size where it fits, centred.
void goWindowed(Backend& b) {
  if (SDL_GetWindowFlags(b.window) & SDL_WINDOW_FULLSCREEN_DESKTOP)
    SDL_SetWindowFullscreen(b.window, 0);
  const int display = std::max(SDL_GetWindowDisplayIndex(b.window), 0);
  const SDL_Point size = windowedSize(roomForWindow(b.window, display), b.pictureW, b.pictureH);
  SDL_SetWindowSize(b.window, size.x, size.y);
  SDL_SetWindowPosition(b.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void toggleFullScreen(Backend& b) {
  if ((SDL_GetWindowFlags(b.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    goFullScreen(b);
    return;
  }
  goWindowed(b);
}

}  // namespace

void placePicture(Backend& b) {
  int outW = 0;
  int outH = 0;
  windowOutputSize(b, &outW, &outH);
  SDL_Rect shown = letterbox(outW, outH, b.pictureW, b.pictureH);
  if (shown.w > 0 && shown.h > 0) b.shown = shown;  // minimised: keep the last place
  if (b.composing && b.canvas != nullptr) {
    SDL_SetRenderTarget(b.renderer, b.canvas);
    SDL_RenderSetScale(b.renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(b.renderer, nullptr);
    b.view = {0, 0, b.pictureW, b.pictureH};
    b.scaleX = 1.0f;
    b.scaleY = 1.0f;
    return;
  }
  if (shown.w <= 0 || shown.h <= 0) return;
  SDL_SetRenderTarget(b.renderer, nullptr);
  b.view = b.shown;
  b.scaleX = static_cast<float>(shown.w) / static_cast<float>(b.pictureW);
  b.scaleY = static_cast<float>(shown.h) / static_cast<float>(b.pictureH);
  // With a scale of 1 the viewport is taken in window pixels.
  SDL_RenderSetScale(b.renderer, 1.0f, 1.0f);
  SDL_RenderSetViewport(b.renderer, &b.shown);
}

SDL_Rect letterbox(int outW, int outH, int pictureW, int pictureH) {
  if (outW <= 0 || outH <= 0 || pictureW <= 0 || pictureH <= 0) return {0, 0, 0, 0};
  std::int64_t w = outW;
  std::int64_t h = outH;
  if (w * pictureH <= h * pictureW) {
    h = w * pictureH / pictureW;
  } else {
    w = h * pictureW / pictureH;
  }
  return {static_cast<int>((outW - w) / 2), static_cast<int>((outH - h) / 2), static_cast<int>(w),
          static_cast<int>(h)};
}

SDL_Point windowedSize(const SDL_Rect& usable, int pictureW, int pictureH) {
  if (usable.w <= 0 || usable.h <= 0) return {pictureW, pictureH};
  if (pictureW <= usable.w && pictureH <= usable.h) return {pictureW, pictureH};
  const SDL_Rect fit = letterbox(usable.w, usable.h, pictureW, pictureH);
  return {fit.w, fit.h};
}

void noteWindowEvent(Presence& p, Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      p.focusLost = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      p.focusLost = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      p.minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      p.minimised = false;
      break;
    default:
      break;
  }
}

bool away(const Presence& p) { return p.focusLost || p.minimised; }

bool togglesFullScreen(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0 && key.repeat == 0;
}

void pumpEvents() {
  Backend& b = backend();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        b.quit = true;
        break;
      case SDL_KEYDOWN:
        if (togglesFullScreen(e.key) && b.window) {
          toggleFullScreen(b);
          // The Enter of Alt+Enter is not meant for the menu.
          b.swallowEnter = true;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (b.renderer && b.screenOpen) recoverTextures(b, e.type == SDL_RENDER_DEVICE_RESET);
        break;
      case SDL_WINDOWEVENT:
        // The pointer belongs to the game only while its window has focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SDL_SetRelativeMouseMode(SDL_TRUE);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SDL_SetRelativeMouseMode(SDL_FALSE);
        noteWindowEvent(b.presence, e.window.event);
        break;
      default:
        break;
    }
  }
}

}  // namespace platform::sdl

namespace platform {

using sdl::Backend;
using sdl::backend;

bool checkQuads() {
  Backend& b = backend();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  if (b.renderer) return true;
  // As large as what it will fill, the desktop or a window of its own: a
  // window that first drew at another size keeps that size's buffers
  // around in some drivers.
  SDL_Rect desktop{0, 0, b.pictureW, b.pictureH};
  if (SDL_GetDisplayBounds(0, &desktop) != 0) desktop = {0, 0, b.pictureW, b.pictureH};
  if (b.startWindowed) {
    const SDL_Point size =
        sdl::windowedSize(sdl::roomForWindow(nullptr, 0), b.pictureW, b.pictureH);
    desktop.w = size.x;
    desktop.h = size.y;
  }
  // Everything is drawn in call order: a depth or stencil buffer would only
  // take memory the size of the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  b.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w,
                              desktop.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (b.window == nullptr) return false;
  b.renderer =
      sdl::createRenderer(b.window, sdl::vsyncPaces(b.refreshRate, b.noDisplay, b.unpaced));
  if (b.renderer == nullptr) {
    sdl::destroyWindow(b);
    return false;
  }
  b.drawDirect = sdl::drawsDirect(std::getenv("KELDORAX_SCALE"), sdl::rasterisesOnCpu(b.renderer));
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b.renderer, &info) == 0) {
    b.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.max_texture_width > 0) b.maxTextureW = info.max_texture_width;
    if (info.max_texture_height > 0) b.maxTextureH = info.max_texture_height;
  }
  return true;
}

bool openScreen(int width, int height) {
  Backend& b = backend();
  if (width <= 0 || height <= 0) return false;
  b.pictureW = width;
  b.pictureH = height;
  if (!b.renderer && !checkQuads()) return false;
  SDL_SetWindowTitle(b.window, "KELDORAX");
  SDL_SetWindowMinimumSize(b.window, 320, 240);
  if (b.startWindowed)
    sdl::goWindowed(b);
  else
    sdl::goFullScreen(b);
  SDL_ShowWindow(b.window);
  SDL_SetRenderTarget(b.renderer, nullptr);
  SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_NONE);
  b.screenOpen = true;
  clearScreen();
  if (SDL_GetWindowFlags(b.window) & SDL_WINDOW_INPUT_FOCUS) SDL_SetRelativeMouseMode(SDL_TRUE);
  b.pace = sdl::Pace{};
  b.pace.frequency = SDL_GetPerformanceFrequency();
  return true;
}

void releaseServices() {
  Backend& b = backend();
  sdl::releaseSound();
  sdl::releaseSprites();
  b.quads.clear();
  b.batch = sdl::QuadBatch{};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_FALSE);
  sdl::destroyWindow(b);
  SDL_Quit();
  b = Backend{};
}

}  // namespace platform
