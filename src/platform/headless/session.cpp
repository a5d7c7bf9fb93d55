// Sessions on the headless machine: keldorax-verify checks a replay.
#include <unistd.h>

#include <string_view>

#include "platform/common/paths.h"
#include "platform/headless/headless.h"
#include "platform/replay/play.h"

namespace {

std::string ownPath() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// The game's own folder: the verifier sits beside the game, or in an
// installed game under <prefix>/lib/games/keldorax beside <prefix>/games.
std::string gameFolderOf(const std::string& verifier) {
  constexpr std::string_view kInstalled = "/lib/games/keldorax";
  const std::string folder = platform::path::folderOf(verifier);
  if (folder.size() > kInstalled.size() && folder.ends_with(kInstalled))
    return folder.substr(0, folder.size() - kInstalled.size()) + "/games";
  return folder;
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
  // The game's own folder, with BMP/ and WAV/ or the data folder beside it.
  const std::string game = gameFolderOf(ownPath());
  headless::setExecutablePath(path::join(game, "keldorax"));
  // A verification runs for many thousands of frames nobody looks at.
  headless::setLogging(false);
  headless::setPainting(false);
  return session::begin(kind, file, game, reason);
}

int endSession() { return session::end(); }

void abandonSession() { session::abandon(); }

void openWindowed(bool) {}

}  // namespace platform
