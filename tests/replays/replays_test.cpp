// The committed replays still verify, and the verifier holds up against
// damaged, cut, foreign and altered files, the way a user runs it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "platform/replay/play.h"
#include "platform/replay/read.h"
#include "platform/replay/write.h"
#include "shell/digest.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/program_dir.h"
#include "support/run_program.h"
#include "support/shipped_folder.h"

namespace fs = std::filesystem;
using namespace platform::replay;

namespace {

const std::string kReplays = std::string(KX_SOURCE_DIR) + "/tests/replays";
const std::string kGame = std::string(KX_GAME_DIR) + "/keldorax";

std::string readFile(const std::string& path) {
  std::string bytes;
  std::string reason;
  EXPECT_TRUE(readNative(path, bytes, reason)) << reason;
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

ProgramRun verify(const std::string& path) { return runProgram(kGame, {"--verify", path}); }

TEST(Replays, CommittedReplaysVerify) {
  int seen = 0;
  for (const auto& e : fs::directory_iterator(kReplays)) {
    if (e.path().extension() != ".kxr") continue;
    ++seen;
    ProgramRun run = verify(e.path().string());
    EXPECT_EQ(run.exitCode, 0)
        << e.path().filename().string() << " no longer verifies:\n"
        << run.out << run.err
        << "If the game's behaviour changed on purpose, re-record the replays with "
           "scripts/record-replays.sh and commit them with the change.";
    EXPECT_EQ(run.out.rfind("verified: ", 0), 0u) << run.out;
  }
  EXPECT_GE(seen, 2);
}

class DamagedCopies : public ::testing::Test {
 protected:
  std::string original = readFile(kReplays + "/game.kxr");
  TempProgramDir dir;
  std::string copy = dir.path() + "/copy.kxr";

  ProgramRun verifyCopy(const std::string& bytes) {
    writeFile(copy, bytes);
    return verify(copy);
  }
};

TEST_F(DamagedCopies, DamageCutsAndForeignFilesEndWithThreeAndOneLine) {
  ReadResult r = decode(original);
  ASSERT_TRUE(r.ok);
  std::string damaged = original;
  damaged[original.size() / 2] ^= 0x10;  // inside the frame data
  std::string cut = original.substr(0, original.size() - 100);
  std::string newer = original;
  newer[8] = 9;
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"one byte changed", damaged, "keldorax: damaged: checksum mismatch in the block at byte"},
      {"the end cut off", cut, "keldorax: truncated: "},
      {"empty", "", "keldorax: not a KELDORAX replay"},
      {"a picture", readFile(std::string(KX_GAME_DIR) + "/" + nativeGameName(file::kDigitPicture)),
       "keldorax: not a KELDORAX replay"},
      {"newer", newer, "keldorax: replay format 9 is newer than this build reads (1)"},
  };
  for (const Case& c : cases) {
    ProgramRun run = verifyCopy(c.bytes);
    EXPECT_EQ(run.exitCode, 3) << c.what << ": " << run.out << run.err;
    EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << c.what << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": one line";
    EXPECT_TRUE(run.out.empty()) << c.what;
  }
}

// Input changed with its checksum made good again is no damage but a
// different game: the first digest after it names the frame and the part.
TEST_F(DamagedCopies, AlteredInputIsAMismatchAtTheNextDigest) {
  ReadResult r = decode(original);
  ASSERT_TRUE(r.ok);
  ASSERT_GT(r.recording.frames.size(), 700u);
  for (int f = 300; f < 320; ++f) r.recording.frames[static_cast<std::size_t>(f)].input.dy = -30;
  ProgramRun run = verifyCopy(encode(r.recording));
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("mismatch at frame 600: the game state part 'ship' differs", 0), 0u)
      << run.out;
}

TEST_F(DamagedCopies, AnotherRecordedStartFileIsAMismatchToo) {
  ReadResult r = decode(original);
  ASSERT_TRUE(r.ok);
  for (StartFile& f : r.recording.header.files)
    if (f.name == file::kConfig) f.bytes.clear();  // a game without configuration
  ProgramRun run = verifyCopy(encode(r.recording));
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("mismatch at frame 0: the game state part 'config' differs", 0), 0u)
      << run.out;
}

// The game program itself, on SDL's dummy drivers: a recording ended by
// SIGTERM, as a closed window ends it, verifies; playing it back in the
// window and timing it both run to the end.
TEST(Replays, TheGameRecordsPlaysBackAndTimes) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempProgramDir dir;
  const std::string file = dir.path() + "/sdl.kxr";
  std::string program = kGame;
  std::string option = "--record";
  std::string target = file;
  char* argv[] = {program.data(), option.data(), target.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, kGame.c_str(), nullptr, nullptr, argv, environ), 0);
  // The header lands with the first frame; a few frames more, then the
  // window "closes".
  std::error_code ec;
  for (int i = 0; i < 400 && !(fs::exists(file, ec) && fs::file_size(file, ec) > 1000); ++i)
    ::usleep(50000);
  ::usleep(300000);
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ProgramRun verified = verify(file);
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_EQ(verified.out.rfind("verified: ", 0), 0u) << verified.out;

  ProgramRun replay = runProgram(kGame, {"--replay", file});
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.err, "");

  ProgramRun timed = runProgram(kGame, {"--timedemo", file});
  EXPECT_EQ(timed.exitCode, 0) << timed.err;
  const std::string last = timed.out.substr(timed.out.rfind('\n', timed.out.size() - 2) + 1);
  EXPECT_TRUE(std::regex_match(
      last, std::regex("timedemo: median [0-9.]+ fps, p5 [0-9.]+ fps, floor [0-9.]+ fps\n")))
      << timed.out;
  const std::string frames = verified.out.substr(10, verified.out.find(' ', 10) - 10);
  EXPECT_NE(timed.out.find("timedemo: " + frames + " frames in "), std::string::npos) << timed.out;
}

// In-process: a session recorded on the headless machine, then verified by
// the same code keldorax-verify runs, in a folder with the player's files.
class RecordThenVerify : public ::testing::Test {
 protected:
  TempProgramDir player;  // the player's program folder
  std::string file = player.path() + "/session.kxr";

  void SetUp() override {
    headless::reset();
    headless::setLogging(false);
    fillWithShippedGame(player.path());
    player.write(file::kHighScores, "the player's table\r\n");
    headless::setExecutablePath(player.path() + "/keldorax");
  }
  void TearDown() override { platform::session::reset(); }

  // Start-up, then frames of input until the game quits or the window is
  // closed after `frames`.
  int run(platform::Session kind, int frames) {
    std::string reason;
    EXPECT_TRUE(platform::session::begin(kind, file, player.path(), reason)) << reason;
    auto g = std::make_unique<GameState>();
    platform::watchState([&g] { return digestOf(*g); });
    headless::setTicks(777);
    headless::queueInput({headless::FrameInput{{key::kEscape}}, headless::FrameInput{}});
    if (!startup(*g)) return -1;
    std::vector<headless::FrameInput> input = {
        {{key::kEnter}}, {}, {{key::kEnter}}, {}};  // NEUES SPIEL
    for (int i = 0; i < frames; ++i) input.push_back({{}, (i % 7) - 3, (i % 5) - 2, i % 50 < 30});
    headless::queueInput(input);
    for (int i = 0; i < frames + 4 && !g->quitRequested; ++i) runFrame(*g);
    headless::requestQuit();  // the window closes mid-game: saved, then quit
    runFrameLoop(*g);
    shutdown(*g);
    return platform::session::end();
  }
};

TEST_F(RecordThenVerify, ThePlaybackMeetsEveryDigestAndLeavesThePlayersFilesAlone) {
  ASSERT_EQ(run(platform::Session::Record, 1300), 0);
  EXPECT_TRUE(player.exists(file::kAutosave));  // a record run uses the real files
  ReadResult r = decode(readFile(file));
  ASSERT_TRUE(r.ok) << r.reason;
  std::vector<std::uint32_t> at;
  for (const Checkpoint& c : r.recording.checkpoints) at.push_back(c.frame);
  EXPECT_EQ(at, (std::vector<std::uint32_t>{0, 600, 1200}));
  EXPECT_EQ(r.recording.header.seed, 777u);
  EXPECT_EQ(r.recording.header.prelude.ticks, std::vector<std::uint32_t>{});
  EXPECT_EQ(r.recording.frames.back().events.quitAt, 0);

  // The player's files change behind the recording's back.
  player.write(file::kHighScores, "changed since\r\n");
  player.write(file::kAutosave, "changed since\r\n");
  const std::string konfig = player.read(file::kConfig);

  headless::reset();
  headless::setLogging(false);
  testing::internal::CaptureStdout();
  // No input is queued for a playback: everything comes from the file.
  std::string reason;
  ASSERT_TRUE(platform::session::begin(platform::Session::Verify, file, player.path(), reason));
  const std::string folder = platform::session::folder();
  EXPECT_NE(folder, player.path());
  EXPECT_TRUE(fs::is_symlink(folder + "/BMP"));
  auto g = std::make_unique<GameState>();
  platform::watchState([&g] { return digestOf(*g); });
  headless::setExecutablePath(player.path() + "/keldorax");
  ASSERT_TRUE(startup(*g));
  EXPECT_EQ(g->programDir, folder + "/");
  runFrameLoop(*g);
  shutdown(*g);
  const int code = platform::session::end();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out, "verified: " + std::to_string(r.recording.end.frame) + " frames\n");

  EXPECT_EQ(player.read(file::kHighScores), "changed since\r\n");
  EXPECT_EQ(player.read(file::kAutosave), "changed since\r\n");
  EXPECT_EQ(player.read(file::kConfig), konfig);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(std::string(KX_GAME_DIR) + "/" + nativeGameName(file::kDigitPicture)));
}

}  // namespace
