// Sessions in the game program: recording and playing back in the window;
// verification hands over to keldorax-verify, the same game on the headless
// machine, which needs neither a window nor a sound device.
#include "platform/common/paths.h"
#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace platform {

bool beginSession(Session kind, const std::string& file, std::string& reason) {
  if (kind == Session::Verify) {
    sdl::runVerifier(file, reason);
    return false;
  }
  // Recording and watching happen in the window: without a display that is
  // said before the recording's file is touched or a playback unpacked.
  if (kind != Session::Play && !checkDisplay()) {
    reason = "there is no display to show the game on (neither X nor Wayland answers)";
    return false;
  }
  if (kind == Session::Timedemo) sdl::setUnpaced(true);
  return session::begin(kind, file, path::folderOf(executablePath()), reason);
}

int endSession() {
  if (session::kind() == Session::Timedemo) sdl::reportTimedemo();
  return session::end();
}

void abandonSession() { session::abandon(); }

void openWindowed(bool windowed) { sdl::backend().startWindowed = windowed; }

}  // namespace platform
