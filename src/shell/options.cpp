#include "shell/options.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#ifndef KX_VERSION
#error "the build passes the project version as KX_VERSION"
#endif

namespace {

struct FileOption {
  const char* name;
  RunKind kind;
};

// Both lookups below read this table, so a further file option needs a row here, and a line in
// usageText, which is written by hand.
constexpr std::array<FileOption, 4> kFileOptions = {{
    {"--record", RunKind::Record},
    {"--replay", RunKind::Replay},
    {"--timedemo", RunKind::Timedemo},
    {"--verify", RunKind::Verify},
}};
// Kept out of the table because it selects no run kind and may be combined with any file option.
constexpr const char* kLangOption = "--lang";
constexpr const char* kLangVariable = "KELDORAX_LANG";

// The reverse lookup, for error messages. Kinds without a file option, such as Play, give an empty
// string.
const char* nameOf(RunKind kind) {
  for (const FileOption& o : kFileOptions)
    if (o.kind == kind) return o.name;
  return "";
}

// The match is exact, with no abbreviations. The pointer leads into the constant table, so it
// stays valid for the whole run; null also comes back for --lang, which the caller tells apart by
// name.
const FileOption* fileOption(const std::string& name) {
  for (const FileOption& o : kFileOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// A lone "-" does not count as an option, so "--record -" takes "-" as the file name.
bool looksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Starts from a new result, so ok stays false and nothing parsed up to the mistake reaches the
// caller.
ParsedOptions failure(const std::string& why) {
  ParsedOptions r;
  r.error = why;
  return r;
}

std::string unknownLanguage(const std::string& where, const std::string& code) {
  return "unknown language '" + code + "' for " + where + " (de or en)";
}

// Sets the language `where` (the option or the variable) names; the error,
// or an empty text when the language is known.
std::string chooseLanguage(Options& o, const std::string& where, const std::string& code) {
  const std::optional<Language> language = languageNamed(code);
  if (!language) {
    if (code.empty()) return where + " needs a language (de or en)";
    return unknownLanguage(where, code);
  }
  o.language = *language;
  return "";
}

// The variable is often set the way LANG is ("de_DE.UTF-8"), so only its
// language part counts: what stands before a "_", "." or "@".
std::optional<Language> languageOfVariable(std::string_view value) {
  return languageNamed(value.substr(0, value.find_first_of("_.@")));
}

// Only a run that shows texts has a language to speak; the verifier shows
// none, and the game hands it the same environment.
bool showsTexts(RunKind kind) { return kind != RunKind::Verify; }

// The same choice twice is no mistake; the other one is.
std::string chooseWindow(Options& o, const std::string& arg) {
  WindowChoice choice = arg == "--windowed" ? WindowChoice::Windowed : WindowChoice::FullScreen;
  if (o.window != WindowChoice::Default && o.window != choice)
    return "--windowed and --fullscreen exclude each other";
  o.window = choice;
  return "";
}

// Every option with a value takes "--opt VALUE" and "--opt=VALUE" alike.
// Empty when the value was forgotten.
std::string optionValue(const std::vector<std::string>& args, std::size_t& i,
                        std::size_t nameLength) {
  const std::string& arg = args[i];
  // After "=" anything is the value, so "--verify=-x.kxr" names that file.
  if (nameLength < arg.size()) return arg.substr(nameLength + 1);
  // An option in its place means the value was forgotten ("./-x" names such
  // a file).
  if (i + 1 < args.size() && !looksLikeOption(args[i + 1])) return args[++i];
  return "";
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args, const char* langVariable) {
  ParsedOptions r;
  bool langGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --help and --version answer at once, whatever follows them.
    if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-V") {
      r.options.kind = arg == "--help" || arg == "-h" ? RunKind::Help : RunKind::Version;
      r.ok = true;
      return r;
    }
    if (arg == "--windowed" || arg == "--fullscreen") {
      if (std::string why = chooseWindow(r.options, arg); !why.empty()) return failure(why);
      continue;
    }
    const std::string name = arg.substr(0, arg.find('='));
    const FileOption* option = fileOption(name);
    if (option == nullptr && name != kLangOption) {
      if (looksLikeOption(arg)) return failure("unknown option '" + arg + "'");
      return failure("unexpected argument '" + arg + "'");
    }
    const std::string value = optionValue(args, i, name.size());
    if (option == nullptr) {
      if (std::string why = chooseLanguage(r.options, kLangOption, value); !why.empty())
        return failure(why);
      langGiven = true;
      continue;
    }
    if (value.empty()) return failure(std::string(option->name) + " needs a file name");
    if (r.options.kind != RunKind::Play) {
      return failure(std::string(nameOf(r.options.kind)) + " and " + option->name +
                     " exclude each other");
    }
    r.options.kind = option->kind;
    r.options.file = value;
  }
  // The variable counts only where the command line is silent; set but empty
  // is the same as unset. A value the game does not know is no reason to
  // refuse a start the player never typed: German, and one line saying so.
  if (!langGiven && langVariable != nullptr && *langVariable != '\0') {
    if (const std::optional<Language> language = languageOfVariable(langVariable))
      r.options.language = *language;
    else if (showsTexts(r.options.kind))
      r.warning = unknownLanguage(kLangVariable, langVariable) + ", playing in German";
  }
  r.ok = true;
  return r;
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions r = parseOptions(args, std::getenv(kLangVariable));
  // A failed parse leaves the language as it was. A help or version request counts as good, so
  // this runs for those too.
  if (r.ok) setLanguage(r.options.language);
  return r;
}

std::string usageText() {
  return "usage: keldorax [--windowed | --fullscreen] [--lang LANG] [--record FILE]\n"
         "       keldorax [--windowed | --fullscreen] [--lang LANG] --replay FILE\n"
         "       keldorax [--windowed | --fullscreen] [--lang LANG] --timedemo FILE\n"
         "       keldorax --verify FILE\n"
         "       keldorax -h | --help | -V | --version\n"
         "\n"
         "  --windowed        open in a window (Alt+Enter still toggles)\n"
         "  --fullscreen      open full screen on the desktop (the default, but for\n"
         "                    --replay and --timedemo, which open a window)\n"
         "  --lang LANG       the language of the game's texts: de (German, the\n"
         "                    default whatever the locale) or en (English); without\n"
         "                    it the environment variable KELDORAX_LANG decides\n"
         "  --record FILE     play as usual and record the whole run to FILE\n"
         "  --replay FILE     play FILE back in a window at 60 frames a second\n"
         "                    (Esc or closing the window stops it)\n"
         "  --timedemo FILE   play FILE back as fast as the renderer goes, without\n"
         "                    sound, and print the frame rates\n"
         "  --verify FILE     replay FILE without window or sound and compare every\n"
         "                    recorded digest; exit 0 verified, 1 mismatch,\n"
         "                    3 damaged or unreadable file\n"
         "  -h, --help        show this text\n"
         "  -V, --version     show the version\n"
         "\n"
         "  Every option with a value also takes it as --option=VALUE; write\n"
         "  --verify=-x.kxr (or ./-x.kxr) for a file whose name starts with '-'.\n"
         "\n"
         "controls: the mouse flies the ship, the left button fires, the right button\n"
         "  fires the ring of shots; Up, Down and Enter or the mouse pick a menu row;\n"
         "  Esc saves the game and returns to the menu; P pauses (P or a click goes\n"
         "  on); F2 saves a screenshot (BILD.jpg); Alt+Enter toggles full screen.\n"
         "  A game controller: left stick or d-pad fly, A fires and picks a row,\n"
         "  B fires the ring, Start is Esc, Back is P.\n"
         "\n"
         "files: BMP/, WAV/, TXT/LEVEL.txt and TXT/konfig.txt beside the program or\n"
         "  in PREFIX/share/games/keldorax/. The player's TXT/konfig.txt,\n"
         "  autosave.txt, TXT/HS.txt and BILD.jpg go beside a portable program the\n"
         "  player may write to, else to $XDG_DATA_HOME/keldorax/ (or\n"
         "  ~/.local/share/keldorax/), which is read first. See keldorax(6).\n";
}

// The first piece is made a std::string because two literals cannot be joined with +. No line end
// is included; the caller adds it.
std::string versionText() { return std::string("keldorax ") + KX_VERSION; }
