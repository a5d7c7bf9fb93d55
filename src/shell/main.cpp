#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/platform.h"
#include "shell/digest.h"
#include "shell/frame.h"
#include "shell/options.h"
#include "shell/startup.h"

namespace {

platform::Session sessionOf(RunKind kind) {
  switch (kind) {
    case RunKind::Record:
      return platform::Session::Record;
    case RunKind::Replay:
      return platform::Session::Replay;
    case RunKind::Timedemo:
      return platform::Session::Timedemo;
    case RunKind::Verify:
      return platform::Session::Verify;
    default:
      return platform::Session::Play;
  }
}

// A file that cannot be played back is 3, like a damaged one; a recording
// that cannot be written is 1; a program that cannot run this at all, 2.
// A start that cannot go on (no display, sound device or pictures) is 4,
// after its box: launchers and scripts must not take it for a game played.
constexpr int kStartFailed = 4;
int failureCode(RunKind kind) {
  if (kind == RunKind::Play) return 2;
  if (kind == RunKind::Record) return 1;
  return 3;
}

// Playbacks are watched beside other work: a window unless asked otherwise.
bool inAWindow(const Options& options) {
  const bool playback = options.kind == RunKind::Replay || options.kind == RunKind::Timedemo;
  return options.window == WindowChoice::Windowed ||
         (playback && options.window == WindowChoice::Default);
}

int play(const Options& options) {
  std::string reason;
  if (!platform::beginSession(sessionOf(options.kind), options.file, reason)) {
    platform::reportError(reason);
    return failureCode(options.kind);
  }
  if (inAWindow(options)) platform::openWindowed(true);
  GameState g;
  platform::watchState([&g] { return digestOf(g); });
  if (!startup(g)) {
    platform::abandonSession();
    return kStartFailed;
  }
  runFrameLoop(g);
  shutdown(g);
  // A plain run ends with 0; a recording or a playback says how it went.
  return platform::endSession();
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    platform::reportError(parsed.error);
    platform::printText(usageText(), platform::Stream::Error);
    return 2;
  }
  if (!parsed.warning.empty()) platform::reportError(parsed.warning);
  if (parsed.options.kind == RunKind::Help) {
    platform::printText(usageText());
    return 0;
  }
  if (parsed.options.kind == RunKind::Version) {
    platform::printText(versionText() + "\n");
    return 0;
  }
  return play(parsed.options);
}
