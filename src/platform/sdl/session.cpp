// Sessions in the game program: recording and playing back in the window;
// verification hands over to keldorax-verify, the same game on the headless
// machine, which needs neither a window nor a sound device.
#include "platform/common/session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/paths.h"
#include "platform/sdl/backend.h"

namespace {

// Only returns when the verifier could not be started.
void runVerifier(const std::string& file, std::string& reason) {
  const std::string verifier =
      platform::path::join(platform::path::folderOf(platform::executablePath()), "keldorax-verify");
  std::string arg0 = verifier;
  std::string option = "--verify";
  std::string path = file;
  char* argv[] = {arg0.data(), option.data(), path.data(), nullptr};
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
  if (kind == Session::Timedemo) sdl::setUnpaced(true);
  return session::begin(kind, file, path::folderOf(executablePath()), reason);
}

int endSession() {
  if (session::kind() == Session::Timedemo) sdl::reportTimedemo();
  return session::end();
}

void openWindowed(bool windowed) { sdl::backend().startWindowed = windowed; }

}  // namespace platform
