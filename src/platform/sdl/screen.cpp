// Service checks, the window with its 1024 x 768 picture, the flip and its
// pace, window events, the message box and time.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/cp1252.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

volatile std::sig_atomic_t g_terminated = 0;

void onTerminate(int) { g_terminated = 1; }

void installTerminateHandler() {
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

bool isHeadlessDriver(const char* name) {
  return name != nullptr &&
         (SDL_strncasecmp(name, "dummy", 5) == 0 || SDL_strncasecmp(name, "offscreen", 9) == 0);
}

// Before SDL's video is up the only clue is the driver the environment asks for.
bool noDisplayDriver() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return isHeadlessDriver(SDL_GetCurrentVideoDriver());
  return isHeadlessDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER));
}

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
    if (rendererCanDrawQuads(r)) return r;
    SDL_DestroyRenderer(r);
  }
  return nullptr;
}

void destroyWindow(Backend& b) {
  resetFrameRecord();
  if (b.renderer) SDL_DestroyRenderer(b.renderer);
  if (b.window) SDL_DestroyWindow(b.window);
  b.renderer = nullptr;
  b.window = nullptr;
  b.screenOpen = false;
}

// The picture as large as the window allows, aspect kept, centred. Frames
// are drawn straight into the window through this viewport, scaled to it.
void placePicture(Backend& b) {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(b.renderer, &outW, &outH);
  SDL_Rect shown = letterbox(outW, outH, b.pictureW, b.pictureH);
  if (shown.w <= 0 || shown.h <= 0) return;  // minimised: keep the last place
  b.shown = shown;
  b.scaleX = static_cast<float>(shown.w) / static_cast<float>(b.pictureW);
  b.scaleY = static_cast<float>(shown.h) / static_cast<float>(b.pictureH);
  // With a scale of 1 the viewport is taken in window pixels.
  SDL_RenderSetScale(b.renderer, 1.0f, 1.0f);
  SDL_RenderSetViewport(b.renderer, &b.shown);
}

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

void backToWindow(Backend& b) {
  SDL_SetRenderTarget(b.renderer, nullptr);
  placePicture(b);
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

void toggleFullScreen(Backend& b) {
  if ((SDL_GetWindowFlags(b.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    goFullScreen(b);
    return;
  }
  SDL_SetWindowFullscreen(b.window, 0);
  // A window of the picture's own size, not the desktop-sized one above.
  SDL_SetWindowSize(b.window, b.pictureW, b.pictureH);
  SDL_SetWindowPosition(b.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void waitUntil(std::uint64_t due) {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  for (;;) {
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) return;
    std::uint64_t leftMs = (due - now) * 1000 / freq;
    // SDL_Delay oversleeps by up to a millisecond or so: sleep most of the
    // way, then yield in short steps to the exact counter value.
    if (leftMs >= 2) {
      SDL_Delay(static_cast<Uint32>(leftMs - 1));
    } else {
      SDL_Delay(0);
    }
  }
}

// Vsync paces the flip only if presents really wait. Some drivers accept the
// flag and return at once, some displays run at 120 Hz or more: after a few
// presents quicker than three quarters of a 60 Hz frame we pace ourselves.
void notePresent(Backend& b) {
  std::uint64_t now = SDL_GetPerformanceCounter();
  std::uint64_t frame = SDL_GetPerformanceFrequency() / 60;
  if (b.lastPresent != 0 && now - b.lastPresent < frame * 3 / 4) {
    if (++b.quickPresents >= 3) b.vsync = false;
  } else {
    b.quickPresents = 0;
  }
  b.lastPresent = now;
}

}  // namespace

Backend& backend() {
  static Backend b;
  return b;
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

namespace {

// Split so that neither product can overflow in any lifetime of a run.
std::uint64_t dueAt(const Pace& pace, std::uint64_t frames) {
  return pace.start + frames / 60 * pace.frequency + frames % 60 * pace.frequency / 60;
}

}  // namespace

std::uint64_t comingDeadline(const Pace& pace) {
  return pace.started ? dueAt(pace, pace.frames + 1) : 0;
}

std::uint64_t pauseEnd(const Pace& pace, std::uint64_t now, int ms) {
  const std::uint64_t end =
      now + static_cast<std::uint64_t>(std::max(ms, 0)) * pace.frequency / 1000;
  if (!pace.started) return end;
  const std::uint64_t due = comingDeadline(pace);
  if (now >= due) return now;
  return end < due ? end : due;
}

std::uint64_t nextDeadline(Pace& pace, std::uint64_t now) {
  if (!pace.started) {
    pace.started = true;
    pace.start = now;
    pace.frames = 0;
    return now;
  }
  ++pace.frames;
  std::uint64_t due = dueAt(pace, pace.frames);
  if (now > due + pace.frequency / 60) {
    pace.start = now;
    pace.frames = 0;
    return now;
  }
  return due;
}

void setUnpaced(bool on) { backend().unpaced = on; }

void drawCopy(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src, const SDL_Rect& dst) {
  Backend& b = backend();
  flushBatch();
  DrawCommand c;
  c.texture = texture;
  c.blend = blend;
  c.source = src;
  c.target = dst;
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
  if (!b.renderer || !b.screenOpen) return;
  flushBatch();
  resetFrameRecord();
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
  // A window showing the picture at its own size holds it pixel for pixel
  // until the flip: read it there, exactly as it is shown. Drawing it again
  // into a texture can differ in a pixel or two, as SDL draws into
  // textures upside down and triangle edges round the other way there.
  const bool inWindow = b.frame.cleared && b.shown.w == b.pictureW && b.shown.h == b.pictureH;
  if (inWindow) flushBatch();
  if (inWindow || replayFrame()) {
    pixels.resize(static_cast<std::size_t>(w) * h);
    SDL_Rect r{x, y, w, h};
    if (SDL_RenderReadPixels(b.renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
      pixels.clear();
    }
  }
  if (!inWindow) backToWindow(b);
  return pixels;
}

std::vector<std::uint32_t> readWindow(int* w, int* h) {
  Backend& b = backend();
  std::vector<std::uint32_t> pixels;
  *w = 0;
  *h = 0;
  if (!b.renderer || !b.screenOpen) return pixels;
  flushBatch();
  SDL_GetRendererOutputSize(b.renderer, w, h);
  if (*w <= 0 || *h <= 0) return pixels;
  pixels.resize(static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h));
  // Pixels are read within the viewport: open it to the whole window.
  SDL_RenderSetViewport(b.renderer, nullptr);
  if (SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), *w * 4) !=
      0) {
    pixels.clear();
  }
  placePicture(b);
  return pixels;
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
        if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
             e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
            (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat && b.window) {
          toggleFullScreen(b);
          // The Enter of Alt+Enter is not meant for the menu.
          b.swallowEnter = true;
        }
        break;
      case SDL_WINDOWEVENT:
        // The pointer belongs to the game only while its window has focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SDL_SetRelativeMouseMode(SDL_TRUE);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SDL_SetRelativeMouseMode(SDL_FALSE);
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

bool checkDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisplayMode mode;
  if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  Backend& b = backend();
  b.refreshRate = mode.refresh_rate;
  b.noDisplay = sdl::noDisplayDriver();
  // The dummy driver has no accelerated renderer to offer anyway; asking for
  // the software one directly keeps SDL from trying the others first.
  if (b.noDisplay) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  sdl::installTerminateHandler();
  return true;
}

bool checkQuads() {
  Backend& b = backend();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  if (b.renderer) return true;
  // As large as the desktop it will fill: a window that first drew at
  // another size keeps that size's buffers around in some drivers.
  SDL_Rect desktop{0, 0, b.pictureW, b.pictureH};
  if (SDL_GetDisplayBounds(0, &desktop) != 0) desktop = {0, 0, b.pictureW, b.pictureH};
  // Everything is drawn in call order: a depth or stencil buffer would only
  // take memory the size of the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  b.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w,
                              desktop.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (b.window == nullptr) return false;
  bool sixty = b.refreshRate >= 59 && b.refreshRate <= 61;
  b.renderer = sdl::createRenderer(b.window, sixty && !b.noDisplay && !b.unpaced);
  if (b.renderer == nullptr) {
    sdl::destroyWindow(b);
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b.renderer, &info) == 0) {
    b.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.max_texture_width > 0) b.maxTextureW = info.max_texture_width;
    if (info.max_texture_height > 0) b.maxTextureH = info.max_texture_height;
  }
  return true;
}

bool checkKeyboard() {
  return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetKeyboardState(nullptr) != nullptr;
}

// SDL2 keeps one mouse state for as long as video is up; there is no
// separate device to open.
bool checkMouse() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool checkNetwork() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void showMessage(const std::string& title, const std::string& text) {
  std::string t = utf8FromCp1252(title);
  std::string m = utf8FromCp1252(text);
  // Without a display the box would fail or, worse, wait for a click nobody
  // can give: the run must go on to its end.
  if (!sdl::noDisplayDriver()) {
    // The game cannot look at its quit flag while the box waits for OK, so
    // SIGTERM gets its ordinary meaning back until the box is gone.
    struct sigaction ours {};
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGTERM, &plain, &ours);
    int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr);
    sigaction(SIGTERM, &ours, nullptr);
    if (shown == 0) return;
  }
  reportError(t + ": " + m);
}

std::string executablePath() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool openScreen(int width, int height) {
  Backend& b = backend();
  if (width <= 0 || height <= 0) return false;
  b.pictureW = width;
  b.pictureH = height;
  if (!b.renderer && !checkQuads()) return false;
  SDL_SetWindowTitle(b.window, "KELDORAX");
  SDL_SetWindowMinimumSize(b.window, 320, 240);
  if (!b.startWindowed) sdl::goFullScreen(b);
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

// The one clear of a frame: bars and picture at once, as the window is the
// only thing drawn into.
void clearScreen() { sdl::clearFrame({0, 0, 0, 255}); }

void flip() {
  Backend& b = backend();
  if (!b.renderer || !b.screenOpen) {
    sdl::pumpEvents();
    return;
  }
  sdl::flushBatch();
  if (!b.noDisplay && !b.unpaced) {
    std::uint64_t due = sdl::nextDeadline(b.pace, SDL_GetPerformanceCounter());
    if (!b.vsync) sdl::waitUntil(due);
  }
  SDL_RenderPresent(b.renderer);
  if (b.vsync) sdl::notePresent(b);
  // The record still describes what is on screen now, so a grab before the
  // next clear saves exactly that. Drawn over without a clear, it would
  // only grow: then it starts afresh.
  if (!b.frame.cleared) sdl::resetFrameRecord();
  b.frame.cleared = false;
  sdl::pumpEvents();
}

bool quitRequested() { return sdl::seamQuit(backend().quit || sdl::g_terminated != 0); }

void pause(int ms) {
  Backend& b = backend();
  if (ms <= 0 || b.unpaced) return;
  if (!b.pace.started) {
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  sdl::waitUntil(sdl::pauseEnd(b.pace, SDL_GetPerformanceCounter(), ms));
}

std::uint32_t ticks() { return sdl::seamTicks(SDL_GetTicks()); }

}  // namespace platform
