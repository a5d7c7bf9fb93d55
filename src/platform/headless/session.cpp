// Sessions on the headless machine: verification (keldorax-verify) and
// recordings made by programs that script their input.
#include "platform/common/session.h"

#include <unistd.h>

#include "platform/headless/headless.h"

namespace {

std::string ownPath() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

namespace platform {

bool beginSession(Session kind, const std::string& file, std::string& reason) {
  if (kind == Session::Play || kind == Session::Replay || kind == Session::Timedemo) {
    reason = "this program has no window and only verifies: use --verify FILE";
    return false;
  }
  // Beside the game's own executable: the program folder with BMP/ and WAV/.
  headless::setExecutablePath(ownPath());
  // A verification runs for many thousands of frames nobody looks at.
  if (kind == Session::Verify) {
    headless::setLogging(false);
    headless::setPainting(false);
  }
  return session::begin(kind, file, session::folderOf(ownPath()), reason);
}

int endSession() { return session::end(); }

void openWindowed(bool) {}

}  // namespace platform
