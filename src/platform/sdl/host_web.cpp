// The browser's side of the few places where the game's machine differs
// from the desktop. The page owns the thread: the game's loops run on as
// they do on the desktop, and each flip hands the thread back to the
// browser until its next animation frame (Asyncify keeps the game's stack
// meanwhile). There are no processes to start, and the program's files are
// the page's packed data.
//
// The page reads a little state through the kx_ functions below; they only
// look, never change the game.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace {

// Where the page's packed data lies: the program folder of the browser.
constexpr const char* kProgram = "/keldorax/keldorax";

// The next animation frame's time stamp in milliseconds, or -1 once the tab
// is hidden: a hidden tab gets no animation frames until it is shown again.
EM_ASYNC_JS(double, nextAnimationFrame, (), {
  return await new Promise(function(resolve) {
    if (document.hidden) return resolve(-1);
    var frame = 0;
    function hidden() {
      if (!document.hidden) return;
      document.removeEventListener('visibilitychange', hidden);
      cancelAnimationFrame(frame);
      resolve(-1);
    }
    frame = requestAnimationFrame(function(t) {
      document.removeEventListener('visibilitychange', hidden);
      resolve(t);
    });
    document.addEventListener('visibilitychange', hidden);
  });
});

EM_JS(int, tabHidden, (), { return document.hidden ? 1 : 0; });

std::uint32_t flips = 0;

// Emscripten's C library starts with a umask of 0777, under which every file
// the game makes could never be read again. The usual one of a login,
// before the file services first read it.
const mode_t kUsualUmask = ::umask(022);

}  // namespace

namespace platform::sdl {

// The browser shows a frame once the thread is back with it; animation
// frames come at the display's rate, so on a faster display the frames in
// between are let pass. A frame counts as due a quarter of a 60 Hz frame
// early: the browser's time stamps mark the display's refresh, not when the
// frame began.
void presentOnTime(Backend& b) {
  SDL_RenderPresent(b.renderer);
  ++flips;
  // Away while the tab is hidden, as on the desktop with a minimised
  // window: the wait holds the sound, and ends once the tab is back.
  if (!b.whileAway) b.whileAway = [] { backend().presence.minimised = tabHidden() != 0; };
  const std::uint64_t early = b.pace.frequency / 240;
  for (;;) {
    const double t = nextAnimationFrame();
    if (t < 0) {
      b.presence.minimised = true;
      return;
    }
    const auto now = static_cast<std::uint64_t>(t * static_cast<double>(b.pace.frequency) / 1000.0);
    if (!b.pace.started || now + early >= comingDeadline(b.pace)) {
      nextDeadline(b.pace, now);
      return;
    }
  }
}

void runVerifier(const std::string&, std::string& reason) {
  reason = "the browser cannot verify a recording: keldorax --verify on the desktop does";
}

}  // namespace platform::sdl

namespace platform {

// The flip paces every frame; the game's short pause would only take time
// from the browser.
void pause(int) {}

// The page's clock: milliseconds since the epoch, cut to 32 bits. A seed
// only has to differ between visits.
std::uint32_t systemMillis() {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_date_now()));
}

std::string executablePath() { return kProgram; }

}  // namespace platform

// What the page and its test may read.
extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint32_t kx_flips() { return flips; }

// Frames the last playback or recording took, once it has ended.
EMSCRIPTEN_KEEPALIVE std::uint32_t kx_session_frames() {
  return platform::session::framesOfLastSession();
}

}  // extern "C"
