// The start-up checks of display, keyboard, mouse and network, the message
// box, the quit flag and the executable's own path.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>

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

}  // namespace

bool unseenDriverChosen(const char* driver, const char* asked) {
  if (!isHeadlessDriver(driver)) return false;
  // SDL_VIDEODRIVER may name a list of drivers to try in turn.
  const std::string wanted = asked != nullptr ? asked : "";
  std::size_t from = 0;
  while (from <= wanted.size()) {
    std::size_t comma = wanted.find(',', from);
    if (comma == std::string::npos) comma = wanted.size();
    const std::string name = wanted.substr(from, comma - from);
    if (!name.empty() && SDL_strcasecmp(name.c_str(), driver) == 0) return false;
    from = comma + 1;
  }
  return true;
}

bool machineQuit() { return backend().quit || g_terminated != 0; }

// Before SDL's video is up the only clue is the driver the environment asks for.
bool noDisplayDriver() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return isHeadlessDriver(SDL_GetCurrentVideoDriver());
  return isHeadlessDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER));
}

Backend& backend() {
  static Backend b;
  return b;
}

}  // namespace platform::sdl

namespace platform {

using sdl::Backend;
using sdl::backend;

bool checkDisplay() {
  Backend& b = backend();
  // SDL 2.26 reads the class from these variables only; one the player set
  // is kept, and so is the other then (Wayland falls back to the X11 one).
  if (!SDL_getenv("SDL_VIDEO_X11_WMCLASS") && !SDL_getenv("SDL_VIDEO_WAYLAND_WMCLASS")) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", sdl::kWindowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", sdl::kWindowClass, 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    b.unseen = true;
    return false;
  }
  // Without X or Wayland SDL falls back to a driver that draws into memory:
  // the game would run where nobody sees it. Only tests ask for that.
  if (sdl::unseenDriverChosen(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    b.unseen = true;
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  b.refreshRate = mode.refresh_rate;
  b.noDisplay = sdl::noDisplayDriver();
  // The dummy driver has no accelerated renderer to offer anyway; asking for
  // the software one directly keeps SDL from trying the others first.
  if (b.noDisplay) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  sdl::installTerminateHandler();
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
  if (!sdl::noDisplayDriver() && !backend().unseen) {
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

bool quitRequested() { return sdl::seamQuit(sdl::machineQuit()); }

}  // namespace platform
