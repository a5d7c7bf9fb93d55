// Sessions on the headless machine: keldorax-verify checks a replay.
#include "platform/common/session.h"

#include <unistd.h>

#include "platform/common/paths.h"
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
  // Nobody plays here: a recording would wait for input forever. Programs
  // that script their input record through session::begin.
  if (kind != Session::Verify) {
    reason = "this program has no window and only verifies: use --verify FILE";
    return false;
  }
  // Beside the game's own executable: the program folder with BMP/ and WAV/.
  headless::setExecutablePath(ownPath());
  // A verification runs for many thousands of frames nobody looks at.
  headless::setLogging(false);
  headless::setPainting(false);
  return session::begin(kind, file, path::folderOf(ownPath()), reason);
}

int endSession() { return session::end(); }

void openWindowed(bool) {}

}  // namespace platform
