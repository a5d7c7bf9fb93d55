#include "shell/options.h"

#include <array>

#ifndef KX_VERSION
#error "the build passes the project version as KX_VERSION"
#endif

namespace {

struct FileOption {
  const char* name;
  RunKind kind;
};

constexpr std::array<FileOption, 4> kFileOptions = {{
    {"--record", RunKind::Record},
    {"--replay", RunKind::Replay},
    {"--timedemo", RunKind::Timedemo},
    {"--verify", RunKind::Verify},
}};

const char* nameOf(RunKind kind) {
  for (const FileOption& o : kFileOptions)
    if (o.kind == kind) return o.name;
  return "";
}

ParsedOptions failure(const std::string& why) {
  ParsedOptions r;
  r.error = why;
  return r;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --help and --version answer at once, whatever follows them.
    if (arg == "--help" || arg == "--version") {
      r.options.kind = arg == "--help" ? RunKind::Help : RunKind::Version;
      r.ok = true;
      return r;
    }
    if (arg == "--windowed" || arg == "--fullscreen") {
      WindowChoice choice = arg == "--windowed" ? WindowChoice::Windowed : WindowChoice::FullScreen;
      if (r.options.window != WindowChoice::Default && r.options.window != choice)
        return failure("--windowed and --fullscreen exclude each other");
      r.options.window = choice;
      continue;
    }
    // "--record FILE" and "--record=FILE" alike.
    const std::string name = arg.substr(0, arg.find('='));
    const FileOption* option = nullptr;
    for (const FileOption& o : kFileOptions)
      if (name == o.name) option = &o;
    if (option == nullptr) {
      if (arg.size() > 1 && arg[0] == '-') return failure("unknown option '" + arg + "'");
      return failure("unexpected argument '" + arg + "'");
    }
    std::string file;
    if (name.size() < arg.size()) {
      file = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-')) {
      // An option in its place means the name was forgotten ("./-x" names
      // such a file).
      file = args[++i];
    }
    if (file.empty()) return failure(std::string(option->name) + " needs a file name");
    if (r.options.kind != RunKind::Play) {
      return failure(std::string(nameOf(r.options.kind)) + " and " + option->name +
                     " exclude each other");
    }
    r.options.kind = option->kind;
    r.options.file = file;
  }
  r.ok = true;
  return r;
}

std::string usageText() {
  return "usage: keldorax [--windowed | --fullscreen] [--record FILE]\n"
         "       keldorax [--windowed | --fullscreen] --replay FILE | --timedemo FILE\n"
         "       keldorax --verify FILE\n"
         "       keldorax --help | --version\n"
         "\n"
         "  --windowed        open in a window (Alt+Enter still toggles)\n"
         "  --fullscreen      open full screen on the desktop (the default, but for\n"
         "                    --replay and --timedemo, which open a window)\n"
         "  --record FILE     play as usual and record the whole run to FILE\n"
         "  --replay FILE     play FILE back in a window at 60 frames a second\n"
         "                    (Esc or closing the window stops it)\n"
         "  --timedemo FILE   play FILE back as fast as the renderer goes, without\n"
         "                    sound, and print the frame rates\n"
         "  --verify FILE     replay FILE without window or sound and compare every\n"
         "                    recorded digest; exit 0 verified, 1 mismatch,\n"
         "                    3 damaged or unreadable file\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "controls: the mouse flies the ship, the left button fires, the right button\n"
         "  fires the ring of shots; Up, Down and Enter or the mouse pick a menu row;\n"
         "  Esc saves the game and returns to the menu; F2 saves a screenshot\n"
         "  (BILD.jpg); Alt+Enter toggles full screen. A game controller: left stick\n"
         "  or d-pad fly, A fires and picks a row, B fires the ring, Start is Esc.\n"
         "\n"
         "files: BMP/, WAV/, TXT/LEVEL.txt and TXT/konfig.txt beside the program or\n"
         "  in PREFIX/share/games/keldorax/. The player's TXT/konfig.txt,\n"
         "  autosave.txt, TXT/HS.txt and BILD.jpg go beside a portable program the\n"
         "  player may write to, else to $XDG_DATA_HOME/keldorax/ (or\n"
         "  ~/.local/share/keldorax/), which is read first. See keldorax(6).\n";
}

std::string versionText() { return std::string("keldorax ") + KX_VERSION; }
