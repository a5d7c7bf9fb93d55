// The game's programs with a replay, run the way a user (or a hostile
// tester) runs them: seeds that differ from start to start, files that are
// not files, signals in the middle of a playback, a disk that is full, a
// recording longer than anyone plays, and the verifier where a package puts
// it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/game_state.h"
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

const std::string kGameDir = KX_GAME_DIR;
const std::string kGame = kGameDir + "/keldorax";
const std::string kVerifier = kGameDir + "/keldorax-verify";
const std::string kReplays = std::string(KX_SOURCE_DIR) + "/tests/replays";

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
  std::string bytes;
  std::string reason;
  EXPECT_TRUE(readNative(path, bytes, reason)) << reason;
  return bytes;
}

// A child with its own TMPDIR and SDL's dummy drivers, silent, without core
// files; exec'd directly so that signals reach the program itself.
struct Child {
  pid_t pid = -1;
  int status = 0;
  rusage usage{};

  Child(const std::vector<std::string>& args, const std::string& tmp) {
    pid = ::fork();
    if (pid != 0) return;
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A sanitized build keeps freed memory from reuse for a while, which
    // would count as held; what is measured here is what the program holds.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":quarantine_size_mb=0").c_str(), 1);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // In the child after fork: if /dev/null will not open, the output just
    // stays where it was.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
    }
    if (std::freopen("/dev/null", "w", stderr) == nullptr) {
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  void wait() { ::wait4(pid, &status, 0, &usage); }
};

std::vector<std::string> playbackFolders(const std::string& tmp) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(tmp))
    if (e.path().filename().string().rfind("keldorax-replay-", 0) == 0)
      found.push_back(e.path().string());
  return found;
}

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 400; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// The game recording until its header has landed, then its window closed.
std::uint32_t seedOfARecordedStart(const std::string& file) {
  TempProgramDir tmp;
  Child game({kGame, "--record", file}, tmp.path());
  std::error_code ec;
  EXPECT_TRUE(waitFor([&] { return fs::exists(file, ec) && fs::file_size(file, ec) > 1000; }));
  ::kill(game.pid, SIGTERM);
  game.wait();
  EXPECT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0) << game.status;
  ReadResult r = decode(readFile(file));
  EXPECT_TRUE(r.ok) << r.reason;
  return r.recording.header.seed;
}

TEST(Playback, TwoStartsOfTheGameRecordDifferentSeeds) {
  TempProgramDir dir;
  const std::uint32_t first = seedOfARecordedStart(dir.path() + "/one.kxr");
  const std::uint32_t second = seedOfARecordedStart(dir.path() + "/two.kxr");
  EXPECT_NE(first, second);
  EXPECT_NE(first, 0u);
}

// A FIFO would hold the open until someone writes into it; a folder or a
// device is no replay either. Each is refused with one line before anything
// waits, whichever program is asked.
TEST(Playback, WhatIsNotARegularFileIsRefusedAtOnce) {
  TempProgramDir dir;
  const std::string fifo = dir.path() + "/pipe.kxr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = dir.path() + "/link.kxr";
  fs::create_symlink(fifo, link);
  for (const std::string& file : {fifo, link, dir.path(), std::string("/dev/zero")}) {
    for (const std::vector<std::string>& program : {std::vector<std::string>{kVerifier, "--verify"},
                                                    {kGame, "--verify"},
                                                    {kGame, "--replay"},
                                                    {kGame, "--timedemo"}}) {
      std::vector<std::string> args = {"20", program[0], program[1], file};
      ProgramRun run = runProgram("timeout", args);
      EXPECT_EQ(run.exitCode, 3) << program[1] << " " << file << ": " << run.err;
      EXPECT_EQ(run.err, "keldorax: " + file + " is not a regular file\n") << program[1];
    }
  }
}

// A file whose name looks like an option is still the file, in both programs
// and whether the game verifies it itself or hands it to the verifier.
TEST(Playback, AFileNamedLikeAnOptionIsVerified) {
  TempProgramDir dir;
  const std::string recording = readFile(kReplays + "/menu.kxr");
  for (const char* name : {"-x.kxr", "--help", "--verify", "-h"}) {
    writeFile(dir.path() + "/" + name, recording);
    for (const std::string& program : {kGame, kVerifier}) {
      ProgramRun run = runProgram(
          "timeout", {"20", "env", "-C", dir.path(), program, std::string("--verify=") + name});
      EXPECT_EQ(run.exitCode, 0) << program << " --verify=" << name << ": " << run.err;
      EXPECT_EQ(run.out.rfind("verified: ", 0), 0u) << program << " --verify=" << name << run.out;
    }
  }
}

// A full disk is told when the recording starts, not when the game ends; a
// pipe, which would hold the game until someone reads and leave nothing to
// play back, is refused before the game waits on it.
TEST(Playback, ARecordingThatCannotBeWrittenSaysSoAtTheStart) {
  TempProgramDir dir;
  const std::string fifo = dir.path() + "/pipe.kxr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file;
    std::string why;
  };
  const Case cases[] = {
      {"/dev/full", "No space left on device"},
      {fifo, "a pipe, and a recording must be a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ProgramRun run = runProgram("timeout", {"20", kGame, "--record", c.file});
    EXPECT_EQ(run.exitCode, 1) << "124: still waiting; " << run.err;
    EXPECT_EQ(run.err, "keldorax: cannot record to " + c.file + ": " + c.why + "\n");
  }
}

// Whatever ends a playback, its folder of copies of the player's files goes:
// at once for a signal the program can catch, at the next playback for one
// it cannot.
TEST(Playback, NoPlaybackFolderOutlivesASignal) {
  struct Case {
    std::vector<std::string> program;
    int signal;
  } cases[] = {
      {{kVerifier, "--verify"}, SIGTERM}, {{kVerifier, "--verify"}, SIGINT},
      {{kVerifier, "--verify"}, SIGHUP},  {{kVerifier, "--verify"}, SIGQUIT},
      {{kVerifier, "--verify"}, SIGKILL}, {{kGame, "--replay"}, SIGHUP},
      {{kGame, "--replay"}, SIGINT},      {{kGame, "--timedemo"}, SIGQUIT},
      {{kGame, "--replay"}, SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program[1] + " killed by " + strsignal(c.signal));
    TempProgramDir tmp;
    Child playback({c.program[0], c.program[1], kReplays + "/journey.kxr"}, tmp.path());
    ASSERT_TRUE(waitFor([&] { return !playbackFolders(tmp.path()).empty(); }));
    ::kill(playback.pid, c.signal);
    playback.wait();
    EXPECT_TRUE(WIFSIGNALED(playback.status) && WTERMSIG(playback.status) == c.signal)
        << playback.status;
    EXPECT_EQ(playbackFolders(tmp.path()).size(), c.signal == SIGKILL ? 1u : 0u);

    Child next({kVerifier, "--verify", kReplays + "/menu.kxr"}, tmp.path());
    next.wait();
    EXPECT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << next.status;
    EXPECT_TRUE(playbackFolders(tmp.path()).empty());
  }
}

// The folder of a playback that still runs is not swept by another.
TEST(Playback, ARunningPlaybacksFolderIsLeftAlone) {
  TempProgramDir tmp;
  Child running({kGame, "--replay", kReplays + "/journey.kxr"}, tmp.path());
  ASSERT_TRUE(waitFor([&] { return !playbackFolders(tmp.path()).empty(); }));
  const std::vector<std::string> before = playbackFolders(tmp.path());
  Child next({kVerifier, "--verify", kReplays + "/menu.kxr"}, tmp.path());
  next.wait();
  EXPECT_EQ(playbackFolders(tmp.path()), before);
  ::kill(running.pid, SIGKILL);
  running.wait();
}

// A recording of `frames` frames without input whose first digest is
// wrong: the verifier reads the whole file, then stops at frame 0 instead
// of playing it.
void writeIdleRecording(const std::string& file, std::uint32_t frames) {
  ReadResult game = decode(readFile(kReplays + "/menu.kxr"));
  ASSERT_TRUE(game.ok) << game.reason;
  std::ofstream out(file, std::ios::binary);
  out << fileStart() << encodeHeader(game.recording.header)
      << encodeCheckpoint({0, {{"nothing like this game", 1}}}, 'D');
  const std::vector<Frame> idle(kFramesPerBlock);
  std::uint32_t written = 0;
  for (; written + kFramesPerBlock <= frames; written += kFramesPerBlock)
    out << encodeFrames(written, idle);
  out << encodeCheckpoint({written, {}}, 'E');
}

// The peak memory of the verifier over a file, in KiB. It includes the
// test's own image, copied at the fork, so only differences between two
// runs from one test say something.
long verifierPeakOver(const std::string& file) {
  TempProgramDir tmp;
  Child verify({kVerifier, "--verify", file}, tmp.path());
  verify.wait();
  EXPECT_TRUE(WIFEXITED(verify.status) && WEXITSTATUS(verify.status) == 1) << verify.status;
  return verify.usage.ru_maxrss;
}

// A recording as long as the format allows is a file of a few MB; reading
// it must cost no more memory than reading a short one.
TEST(Playback, TheLongestRecordingIsReadInLittleMemory) {
  TempProgramDir dir;
  const std::string shortFile = dir.path() + "/short.kxr";
  const std::string longFile = dir.path() + "/long.kxr";
  writeIdleRecording(shortFile, 600);
  writeIdleRecording(longFile, kMaxFrames);
  const long shortPeak = verifierPeakOver(shortFile);
  const long longPeak = verifierPeakOver(longFile);
  EXPECT_LT(longPeak - shortPeak, 8 * 1024) << "KiB: " << shortPeak << " then " << longPeak;
}

// The same bound over a real run of four million frames, played to its end:
// minutes of work, so it runs on demand
// (--gtest_also_run_disabled_tests --gtest_filter=*FourMillion*).
TEST(Playback, DISABLED_FourMillionFramesVerifyInLittleMemory) {
  TempProgramDir player;
  fillWithShippedGame(player.path());
  const std::string file = player.path() + "/long.kxr";
  headless::reset();
  headless::setLogging(false);
  headless::setPainting(false);
  headless::setExecutablePath(player.path() + "/keldorax");
  std::string reason;
  ASSERT_TRUE(platform::session::begin(platform::Session::Record, file, player.path(), reason));
  auto g = std::make_unique<GameState>();
  platform::watchState([&g] { return digestOf(*g); });
  ASSERT_TRUE(startup(*g));
  const char* asked = std::getenv("KX_LONG_FRAMES");
  const long frames = asked ? std::atol(asked) : 4000000;
  for (long i = 0; i < frames && !g->quitRequested; ++i) runFrame(*g);
  headless::requestQuit();
  runFrameLoop(*g);
  shutdown(*g);
  ASSERT_EQ(platform::session::end(), 0);
  std::printf("recorded %s: %ju bytes\n", file.c_str(),
              static_cast<std::uintmax_t>(fs::file_size(file)));

  TempProgramDir tmp;
  Child verify({kVerifier, "--verify", file}, tmp.path());
  verify.wait();
  EXPECT_TRUE(WIFEXITED(verify.status) && WEXITSTATUS(verify.status) == 0) << verify.status;
  std::printf("verify peak RSS (ru_maxrss): %ld KiB\n", verify.usage.ru_maxrss);
  EXPECT_LT(verify.usage.ru_maxrss, 30 * 1024);
  if (const char* keep = std::getenv("KX_KEEP_LONG_REPLAY")) fs::copy_file(file, keep);
}

// The verifier of an installed game sits under lib/, and nothing but the
// verifier of this game is run: never one from the current folder.
TEST(Playback, TheVerifierIsFoundBesideTheGameOrWhereAPackagePutsIt) {
  TempProgramDir prefix;
  const fs::path root = prefix.path();
  fs::create_directories(root / "games");
  fs::create_directories(root / "lib/games/keldorax");
  fs::create_directories(root / "share/games/keldorax");
  fs::copy_file(kGame, root / "games/keldorax");
  fs::copy_file(kVerifier, root / "lib/games/keldorax/keldorax-verify");
  for (const char* shared : {"BMP", "WAV"})
    fs::create_directory_symlink(fs::path(kGameDir) / shared,
                                 root / "share/games/keldorax" / shared);
  ProgramRun installed =
      runProgram((root / "games/keldorax").string(), {"--verify", kReplays + "/menu.kxr"});
  EXPECT_EQ(installed.exitCode, 0) << installed.err;
  EXPECT_EQ(installed.out.rfind("verified: ", 0), 0u) << installed.out;

  // A game alone, run from a folder that holds a "verifier" of someone else's.
  fs::remove(root / "lib/games/keldorax/keldorax-verify");
  const std::string marker = (root / "ran").string();
  writeFile((root / "keldorax-verify").string(), "#!/bin/sh\ntouch " + quoted(marker) + "\n");
  fs::permissions(root / "keldorax-verify", fs::perms::owner_all);
  const std::string command = "cd " + quoted(root.string()) + " && games/keldorax --verify " +
                              quoted(kReplays + "/menu.kxr") + " 2>/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
