// The command line. Parsed before anything else runs, so a mistake costs
// neither a window nor a touched file.
#pragma once

#include <string>
#include <vector>

#include "core/texts.h"

enum class RunKind { Play, Record, Replay, Timedemo, Verify, Help, Version };
enum class WindowChoice { Default, Windowed, FullScreen };

struct Options {
  RunKind kind = RunKind::Play;
  std::string file;  // the replay of --record, --replay, --timedemo, --verify
  WindowChoice window = WindowChoice::Default;
  Language language = Language::German;  // --lang, else KELDORAX_LANG, else German
};

struct ParsedOptions {
  bool ok = false;
  Options options;
  std::string error;  // one line naming the offending argument, for reportError
  // One line for reportError when the run goes on regardless (an unknown
  // KELDORAX_LANG); empty otherwise.
  std::string warning;
};

// The arguments after the program name and the value of KELDORAX_LANG
// (nullptr when unset). Only the arguments and that value decide: the
// locale never does, so German stays the default everywhere. --lang takes
// exactly "de" or "en"; the variable also takes them as a locale's language
// ("en_US.UTF-8", "de_DE@euro"), and anything else leaves German.
ParsedOptions parseOptions(const std::vector<std::string>& args, const char* langVariable);
// The program's own command line, with KELDORAX_LANG from the environment;
// a good one also sets the language of every text for the run.
ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();  // "keldorax 1.1.0"
