#include "shell/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/texts.h"
#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "support/program_dir.h"
#include "support/run_program.h"

namespace {

// An accepted command line with the options it must yield. The file stays empty in rows whose run
// kind takes none.
struct Good {
  std::vector<std::string> args;
  RunKind kind;
  std::string file;
  WindowChoice window;
  // Comes last and has a default, so only rows about the language need to spell it out.
  Language language = Language::German;
};

// Repeating an option is no conflict, and of two --lang options the later one wins: "--lang=en"
// followed by "--lang de" gives German. "--timedemo=c d" is a single argument, so the blank stays
// part of the file name.
TEST(Options, AcceptedCommandLines) {
  const Good cases[] = {
      {{}, RunKind::Play, "", WindowChoice::Default},
      {{"--windowed"}, RunKind::Play, "", WindowChoice::Windowed},
      {{"--fullscreen", "--fullscreen"}, RunKind::Play, "", WindowChoice::FullScreen},
      {{"--record", "a.kxr"}, RunKind::Record, "a.kxr", WindowChoice::Default},
      {{"--windowed", "--replay", "b"}, RunKind::Replay, "b", WindowChoice::Windowed},
      {{"--timedemo=c d", "--fullscreen"}, RunKind::Timedemo, "c d", WindowChoice::FullScreen},
      {{"--verify", "./-odd"}, RunKind::Verify, "./-odd", WindowChoice::Default},
      // --help and --version answer whatever else is there, even nonsense.
      {{"--windowed", "--help", "--bogus"}, RunKind::Help, "", WindowChoice::Windowed},
      {{"--version", "--record"}, RunKind::Version, "", WindowChoice::Default},
      {{"-h"}, RunKind::Help, "", WindowChoice::Default},
      {{"--fullscreen", "-V", "-x"}, RunKind::Version, "", WindowChoice::FullScreen},
      // Every option with a value takes it after "=" too; there anything is
      // the value, a leading '-' included.
      {{"--record=r.kxr"}, RunKind::Record, "r.kxr", WindowChoice::Default},
      {{"--replay=-"}, RunKind::Replay, "-", WindowChoice::Default},
      {{"--verify=-x.kxr"}, RunKind::Verify, "-x.kxr", WindowChoice::Default},
      {{"--verify=a=b"}, RunKind::Verify, "a=b", WindowChoice::Default},
      {{"--lang", "en"}, RunKind::Play, "", WindowChoice::Default, Language::English},
      {{"--lang=en", "--windowed", "--timedemo", "t"},
       RunKind::Timedemo,
       "t",
       WindowChoice::Windowed,
       Language::English},
      {{"--lang=en", "--lang", "de"}, RunKind::Play, "", WindowChoice::Default, Language::German},
  };
  for (const Good& c : cases) {
    // A null second argument stands for an unset language variable, so German in a row comes from
    // the default or from --lang.
    ParsedOptions p = parseOptions(c.args, nullptr);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    // Stops at the first refused row, since the options of a refused line are not worth comparing;
    // the joined arguments tell which row it was.
    ASSERT_TRUE(p.ok) << line << ": " << p.error;
    EXPECT_EQ(p.options.kind, c.kind) << line;
    EXPECT_EQ(p.options.file, c.file) << line;
    EXPECT_EQ(p.options.window, c.window) << line;
    EXPECT_EQ(p.options.language, c.language) << line;
  }
}

struct Bad {
  std::vector<std::string> args;
  std::string error;
};

// The first fault from the left is the one reported. In "--record a --bogus --help" the unknown
// option comes before --help and wins, while the accepted "--windowed --help --bogus" reaches
// --help first. A separate argument that starts with '-' is not taken as a value, so "--replay
// --windowed" lacks its file name.
TEST(Options, RejectedCommandLinesNameTheirFault) {
  const Bad cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"game.kxr"}, "unexpected argument 'game.kxr'"},
      {{"--record"}, "--record needs a file name"},
      {{"--verify="}, "--verify needs a file name"},
      {{"--replay", "--windowed"}, "--replay needs a file name"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay exclude each other"},
      {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
      {{"--record", "a", "--bogus", "--help"}, "unknown option '--bogus'"},
      {{"-v"}, "unknown option '-v'"},
      // Only after "=" may a file name start with '-'.
      {{"--verify", "-x.kxr"}, "--verify needs a file name"},
      {{"--lang"}, "--lang needs a language (de or en)"},
      {{"--lang=", "--windowed"}, "--lang needs a language (de or en)"},
      {{"--lang", "fr"}, "unknown language 'fr' for --lang (de or en)"},
      {{"--lang=EN"}, "unknown language 'EN' for --lang (de or en)"},
      {{"--lang", "en", "--record=a", "--replay=b"}, "--record and --replay exclude each other"},
  };
  for (const Bad& c : cases) {
    ParsedOptions p = parseOptions(c.args, nullptr);
    EXPECT_FALSE(p.ok) << c.error;
    EXPECT_EQ(p.error, c.error);
    // The program prints this text behind "keldorax: " and puts the usage on the next line, so a
    // line break inside it would split the message.
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
  }
}

// Only a bad --lang stops the start; a variable the game does not know
// leaves German with one line, for every run that shows a text.
TEST(Options, TheLanguageVariableCountsWhereTheCommandLineIsSilent) {
  struct Case {
    std::vector<std::string> args;
    const char* variable;
    Language language;
    std::string warning;  // empty when the variable is good or not looked at
  };
  const std::string unknown = "unknown language '";
  const std::string german = "' for KELDORAX_LANG (de or en), playing in German";
  const Case cases[] = {
      {{}, nullptr, Language::German, ""},
      {{}, "en", Language::English, ""},
      {{}, "de", Language::German, ""},
      {{}, "", Language::German, ""},  // set but empty is unset
      {{"--lang", "de"}, "en", Language::German, ""},
      {{"--lang=en"}, "de", Language::English, ""},
      // Overruled by the option, a bad value is never looked at.
      {{"--lang=en"}, "klingon", Language::English, ""},
      // Set the way LANG is: the language part decides.
      {{}, "en_US.UTF-8", Language::English, ""},
      {{}, "en_GB", Language::English, ""},
      {{}, "de_DE.UTF-8", Language::German, ""},
      {{}, "de_AT@euro", Language::German, ""},
      {{}, "en.UTF-8", Language::English, ""},
      {{}, "fr", Language::German, unknown + "fr" + german},
      {{}, "fr_FR.UTF-8", Language::German, unknown + "fr_FR.UTF-8" + german},
      {{}, "english", Language::German, unknown + "english" + german},
      {{}, "EN", Language::German, unknown + "EN" + german},
      {{}, "_en", Language::German, unknown + "_en" + german},
      {{"--record", "a.kxr"}, "fr", Language::German, unknown + "fr" + german},
      // The verifier shows no text: nothing to say about its language.
      {{"--verify", "a.kxr"}, "fr", Language::German, ""},
      // --help answers before anything is judged.
      {{"--help"}, "fr", Language::German, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable == nullptr ? "(unset)" : c.variable);
    ParsedOptions p = parseOptions(c.args, c.variable);
    EXPECT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.language, c.language);
    EXPECT_EQ(p.warning, c.warning);
  }
}

// The locale speaks for the desktop, not for the game: German stays the
// default whatever LANG and LC_* say, and the program's own parse reads
// KELDORAX_LANG and sets the language of every text.
TEST(Options, TheProgramsParseReadsOnlyItsOwnVariableAndSetsTheLanguage) {
  struct Case {
    const char* variable;
    Language language;
  };
  // All three ask for English while the first case expects German, so a parse that consulted the
  // locale would fail there.
  setenv("LANG", "en_GB.UTF-8", 1);
  setenv("LC_ALL", "en_US.UTF-8", 1);
  setenv("LC_MESSAGES", "en_US.UTF-8", 1);
  // English stands between the two German cases, so the last one shows that the parse also
  // switches back and does not merely leave the default alone.
  for (const Case& c : {Case{nullptr, Language::German}, Case{"en", Language::English},
                        Case{"de", Language::German}}) {
    if (c.variable == nullptr)
      unsetenv("KELDORAX_LANG");
    else
      setenv("KELDORAX_LANG", c.variable, 1);
    ParsedOptions p = parseOptions({});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(language(), c.language);
  }
  // With the variable gone, only the option can account for the English that follows.
  unsetenv("KELDORAX_LANG");
  EXPECT_TRUE(parseOptions({"--lang", "en"}).ok);
  EXPECT_EQ(language(), Language::English);
  // "--lang de" is valid and stands before the fault, yet English remains: the language is set
  // only once the whole line has been accepted.
  EXPECT_FALSE(parseOptions({"--lang", "de", "--bogus"}).ok);
  EXPECT_EQ(language(), Language::English) << "a refused line changes nothing";
  setLanguage(Language::German);
}

// Turns off the sound service to make startup fail with a box, then compares title and text in
// both languages.
TEST(Options, TheStartUpBoxSpeaksTheLanguageChosen) {
  struct Case {
    std::vector<std::string> args;
    std::string title;
    std::string text;
  };
  const Case cases[] = {
      {{}, "! FEHLER !", "Keine Soundkarte."},
      {{"--lang=en"}, "! ERROR !", "No sound card."},
  };
  TempProgramDir dir;
  unsetenv("KELDORAX_LANG");
  for (const Case& c : cases) {
    // Drops the box of the previous round; otherwise the second case would count two messages.
    headless::reset();
    headless::setExecutablePath(dir.path() + "/keldorax");
    headless::setServiceAvailable(headless::Service::Sound, false);
    // Has to run before startup, because the box takes its words from the language this parse
    // sets.
    ASSERT_TRUE(parseOptions(c.args).ok);
    GameState g;
    EXPECT_FALSE(startup(g));
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].title, c.title);
    EXPECT_EQ(headless::messages()[0].text, c.text);
  }
  setLanguage(Language::German);
}

// The real program, as a user starts it: nothing may open or be written
// before the command line is understood, and each answer goes where a shell
// user looks for it.
TEST(Options, TheGameAnswersOnTheCommandLine) {
  const std::string game = std::string(KX_GAME_DIR) + "/keldorax";
  const std::string usage =
      "usage: keldorax [--windowed | --fullscreen] [--lang LANG] [--record FILE]\n";
  for (const char* h : {"--help", "-h"}) {
    ProgramRun help = runProgram(game, {h});
    EXPECT_EQ(help.exitCode, 0) << h;
    EXPECT_EQ(help.out.rfind(usage, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\n  --timedemo FILE   play FILE back as fast as"), std::string::npos);
    EXPECT_NE(help.out.find("\n  --lang LANG       the language of the game's texts: de"),
              std::string::npos);
    EXPECT_TRUE(help.err.empty()) << help.err;
  }

  for (const char* v : {"--version", "-V"}) {
    ProgramRun version = runProgram(game, {v});
    EXPECT_EQ(version.exitCode, 0) << v;
    EXPECT_TRUE(std::regex_match(version.out, std::regex("keldorax [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
  }

  // The same language from the environment is one line, and the game plays
  // (here a recording, played back as fast as the renderer goes).
  ProgramRun frenchEnvironment = runProgram(
      "env", {"KELDORAX_LANG=fr", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "timeout", "60",
              game, "--timedemo", std::string(KX_SOURCE_DIR) + "/tests/replays/menu.kxr"});
  EXPECT_EQ(frenchEnvironment.exitCode, 0) << frenchEnvironment.err;
  EXPECT_EQ(frenchEnvironment.err,
            "keldorax: unknown language 'fr' for KELDORAX_LANG (de or en), playing in German\n");

  ProgramRun french = runProgram(game, {"--lang", "fr"});
  EXPECT_EQ(french.exitCode, 2);
  EXPECT_EQ(french.err.rfind("keldorax: unknown language 'fr' for --lang (de or en)\n" + usage, 0),
            0u)
      << french.err;

  const std::string never = std::string(KX_GAME_DIR) + "/never-written.kxr";
  ProgramRun bogus = runProgram(game, {"--record", never, "--bogus"});
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_EQ(bogus.err.rfind("keldorax: unknown option '--bogus'\n" + usage, 0), 0u) << bogus.err;
  EXPECT_TRUE(bogus.out.empty());
  EXPECT_FALSE(std::filesystem::exists(never));
}

}  // namespace
