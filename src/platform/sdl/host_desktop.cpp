// The desktop's side of the few places where the game's machine differs
// from a browser: the flip's wait for its moment, the pause, the clock that
// seeds a run, where the program lives, and the verifier it hands over to.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/paths.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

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

}  // namespace

void presentOnTime(Backend& b) {
  if (!b.noDisplay && !b.unpaced) {
    std::uint64_t due = nextDeadline(b.pace, SDL_GetPerformanceCounter());
    if (!b.vsync) waitUntil(due);
  }
  SDL_RenderPresent(b.renderer);
  if (b.vsync)
    b.vsync =
        presentsWait(b.vsyncWatch, SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
}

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

}  // namespace platform::sdl

namespace platform {

void pause(int ms) {
  sdl::Backend& b = sdl::backend();
  if (ms <= 0 || b.unpaced) return;
  if (!b.pace.started) {
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  sdl::waitUntil(sdl::pauseEnd(b.pace, SDL_GetPerformanceCounter(), ms));
}

std::uint32_t systemMillis() {
  // Boot time counts on while the machine sleeps, so no two starts of one
  // machine see the same value; the wrap after 49 days does no harm to a seed.
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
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

}  // namespace platform
