#include "shell/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

struct Good {
  std::vector<std::string> args;
  RunKind kind;
  std::string file;
  WindowChoice window;
};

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
  };
  for (const Good& c : cases) {
    ParsedOptions p = parseOptions(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    ASSERT_TRUE(p.ok) << line << ": " << p.error;
    EXPECT_EQ(p.options.kind, c.kind) << line;
    EXPECT_EQ(p.options.file, c.file) << line;
    EXPECT_EQ(p.options.window, c.window) << line;
  }
}

struct Bad {
  std::vector<std::string> args;
  std::string error;
};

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
  };
  for (const Bad& c : cases) {
    ParsedOptions p = parseOptions(c.args);
    EXPECT_FALSE(p.ok) << c.error;
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
  }
}

// The real program, as a user starts it: nothing may open or be written
// before the command line is understood, and each answer goes where a shell
// user looks for it.
TEST(Options, TheGameAnswersOnTheCommandLine) {
  const std::string game = std::string(KX_GAME_DIR) + "/keldorax";
  const std::string usage = "usage: keldorax [--windowed | --fullscreen] [--record FILE]\n";
  ProgramRun help = runProgram(game, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind(usage, 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\n  --timedemo FILE   play FILE back as fast as"), std::string::npos);
  EXPECT_TRUE(help.err.empty()) << help.err;

  ProgramRun version = runProgram(game, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("keldorax [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;

  const std::string never = std::string(KX_GAME_DIR) + "/never-written.kxr";
  ProgramRun bogus = runProgram(game, {"--record", never, "--bogus"});
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_EQ(bogus.err.rfind("keldorax: unknown option '--bogus'\n" + usage, 0), 0u) << bogus.err;
  EXPECT_TRUE(bogus.out.empty());
  EXPECT_FALSE(std::filesystem::exists(never));
}

}  // namespace
