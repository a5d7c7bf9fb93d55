// The command line. Parsed before anything else runs, so a mistake costs
// neither a window nor a touched file.
#pragma once

#include <string>
#include <vector>

enum class RunKind { Play, Record, Replay, Timedemo, Verify, Help, Version };
enum class WindowChoice { Default, Windowed, FullScreen };

struct Options {
  RunKind kind = RunKind::Play;
  std::string file;  // the replay of --record, --replay, --timedemo, --verify
  WindowChoice window = WindowChoice::Default;
};

struct ParsedOptions {
  bool ok = false;
  Options options;
  std::string error;  // one line naming the offending argument, for reportError
};

// The arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();  // "keldorax 1.1.0"
