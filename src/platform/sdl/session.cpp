// Sessions in the game program: recording and playing back in the window;
// verification hands over to keldorax-verify, the same game on the headless
// machine, which needs neither a window nor a sound device.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/paths.h"
#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace {

// The verifier of this game: beside the executable in a build or a portable
// folder, under lib/ in an installed one. Only ever by a full path: a
// program found through the current folder could be anyone's.
std::string findVerifier(std::string& reason) {
  const std::string exe = platform::executablePath();
  if (exe.empty() || exe.front() != '/') {
    reason = "cannot find the verifier: the path of this program is unknown (no /proc?)";
    return "";
  }
  const std::string folder = platform::path::folderOf(exe);
  const std::string candidates[] = {
      platform::path::join(folder, "keldorax-verify"),
      platform::path::join(folder, "../lib/games/keldorax/keldorax-verify"),
  };
  for (const std::string& c : candidates)
    if (::access(c.c_str(), X_OK) == 0) return c;
  reason = "cannot find the verifier: neither " + candidates[0] + " nor " + candidates[1];
  return "";
}

// Only returns when the verifier could not be started.
void runVerifier(const std::string& file, std::string& reason) {
  const std::string verifier = findVerifier(reason);
  if (verifier.empty()) return;
  std::string arg0 = verifier;
  // One argument, so that a file named "-x.kxr" or "--help" stays a file.
  std::string option = "--verify=" + file;
  char* argv[] = {arg0.data(), option.data(), nullptr};
  std::fflush(stdout);
  ::execv(verifier.c_str(), argv);
  reason = "cannot run the verifier " + verifier + ": " + std::strerror(errno);
}

}  // namespace

namespace platform {

bool beginSession(Session kind, const std::string& file, std::string& reason) {
  if (kind == Session::Verify) {
    runVerifier(file, reason);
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

std::uint32_t systemMillis() {
  // Boot time counts on while the machine sleeps, so no two starts of one
  // machine see the same value; the wrap after 49 days does no harm to a seed.
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace platform
