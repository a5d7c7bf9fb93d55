// A game killed at any moment while it saves: a child process runs the real
// save paths over and over (the Esc save, the configuration at quit, the
// high-score commit of a finished game) and is killed with SIGKILL at random
// moments. After each kill every file must be a whole old or new version,
// the files together must still hold the last game's result somewhere, and
// the next start must clean up and start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "files/config.h"
#include "files/high_scores.h"
#include "platform/headless/headless.h"
#include "shell/resets.h"
#include "shell/startup.h"
#include "support/enter_mode.h"
#include "support/installed_prefix.h"
#include "support/play_session.h"
#include "support/program_dir.h"
#include "support/shipped_files.h"
#include "support/started_state.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 100;
// A kill is random in time: should none of the first ones land inside a
// write, more follow, up to this many in all.
constexpr int kMostKills = 2000;

// The game of cycle k: a running game with a few records, so saves differ
// in length and content from cycle to cycle.
GameState gameOf(int k) {
  GameState g = startedState(TestConfig{});
  startPlaying(g);
  g.points = 10 * k + 1;
  g.km = 25 + k;
  g.weapon = 40;
  for (int i = 0; i <= k % 4; ++i) {
    g.starList.add(Star{sprite::kFirstStar + i, float(100 + k), float(200 + i), 3});
    g.objectList.add(WorldObject{kind::kAsteroid, 40, 10 + k, 800, float(100 + 50 * i), -2, 180, 0,
                                 1, 0, 255, 50});
  }
  return g;
}

// The finished game of cycle k, as name entry leaves it for the commit.
GameState resultOf(int k) {
  GameState g = gameOf(k);
  g.playerName = "PILOT" + std::to_string(k) + "_";
  g.points = (k * 37) % 500;
  enterMode(g, Mode::Commit);
  return g;
}

GameState settingsOf(int k) {
  GameState g = startedState(TestConfig{});
  const int grades[] = {14, 20, 30};
  g.actionOdds = grades[k % 3];
  g.startLevel = 1 + k % 5;
  return g;
}

// One cycle of what a player does: leave a game with Esc, quit (the
// configuration is written), then finish a game. The configuration is
// written between the two, so it tells that this cycle's save had landed.
void playCycle(int k) {
  GameState running = gameOf(k);
  saveGame(running);
  writeConfig(settingsOf(k));
  GameState finished = resultOf(k);
  finishGame(finished);
}

// Every version each file can have, made in a folder of its own by the same
// code paths: the table after n commits, the configuration and the save
// that cycle k writes.
struct Versions {
  std::string baseConfig;
  std::vector<std::string> tables;
  std::vector<std::string> configs;
  std::vector<std::string> saves;

  void growTo(int cycles) {
    TempProgramDir scratch;
    while (static_cast<int>(tables.size()) <= cycles) {
      const int k = static_cast<int>(tables.size()) - 1;
      scratch.write(file::kHighScores, tables.back());
      GameState finished = resultOf(k);
      finishGame(finished);
      tables.push_back(scratch.read(file::kHighScores));
    }
    while (static_cast<int>(configs.size()) <= cycles) {
      const int k = static_cast<int>(configs.size());
      scratch.write(file::kConfig, baseConfig);
      writeConfig(settingsOf(k));
      configs.push_back(scratch.read(file::kConfig));
      GameState running = gameOf(k);
      saveGame(running);
      saves.push_back(scratch.read(file::kAutosave));
    }
  }
  const std::string& config(int k) const {
    return k < 0 ? baseConfig : configs[static_cast<std::size_t>(k)];
  }
  int tableVersion(const std::string& bytes) const {
    for (std::size_t n = 0; n < tables.size(); ++n)
      if (tables[n] == bytes) return static_cast<int>(n);
    return -1;
  }
};

std::vector<std::string> leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const char* sub : {"", "TXT"})
    for (const auto& e : fs::directory_iterator(fs::path(folder) / sub))
      if (e.path().filename().string().rfind(".keldorax-", 0) == 0)
        found.push_back(e.path().string());
  return found;
}

TEST(KilledWhileSaving, EveryFileIsWholeTheResultSurvivesAndTheNextStartCleansUp) {
  headless::reset();
  Versions v;
  v.baseConfig = readShipped(file::kConfig);
  ASSERT_FALSE(v.baseConfig.empty());
  v.tables.push_back(
      "ANN                 300       9    \r\nBOB                 200       7    \r\n\r\n");
  v.growTo(8);

  TempProgramDir dir;
  dir.writePicture();
  dir.write(file::kConfig, v.baseConfig);
  dir.write(file::kHighScores, v.tables[0]);

  // Kill moments spread over about three cycles, however fast the disk.
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 3; ++k) {
    TempProgramDir timing;
    playCycle(k);
  }
  const auto cycle = (std::chrono::steady_clock::now() - t0) / 3;
  const long long window = std::max<long long>(
      3 * std::chrono::duration_cast<std::chrono::microseconds>(cycle).count(), 300);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::map<std::string, int> outcomes;
  int cleaned = 0;

  for (int round = 0; round < kKills || (cleaned == 0 && round < kMostKills); ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    platform::setProgramDir(dir.path());
    // The child goes on where the files say: as many cycles are done as the
    // table holds results.
    const int done = v.tableVersion(dir.read(file::kHighScores));
    ASSERT_GE(done, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (int k = done;; ++k) playCycle(k);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long long>(0, window)(rng)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const std::string table = dir.read(file::kHighScores);
    int h = v.tableVersion(table);
    while (h < 0 && static_cast<int>(v.tables.size()) < done + 2000) {
      v.growTo(static_cast<int>(v.tables.size()) + 16);
      h = v.tableVersion(table);
    }
    v.growTo(h + 1);
    ASSERT_GE(h, done) << "torn or unknown table:\n" << table;

    const std::string config = dir.read(file::kConfig);
    std::optional<int> c;
    for (int k : {h - 1, h})
      if (config == v.config(k)) c = k;
    ASSERT_TRUE(c) << "torn or unexpected configuration:\n" << config;

    std::optional<int> s;
    if (dir.exists(file::kAutosave)) {
      const std::string save = dir.read(file::kAutosave);
      for (int k : {h - 1, h})
        if (k >= 0 && save == v.saves[static_cast<std::size_t>(k)]) s = k;
      ASSERT_TRUE(s) << "torn or unexpected save of " << save.size() << " bytes";
    }
    // Cycle h writes its configuration only once its save is in place: then
    // either that save or the result in the table has to be there.
    ASSERT_FALSE(*c == h && !s) << "cycle " << h << ": the save is gone, the result not in";
    if (s) {
      ASSERT_TRUE(*s == h || *c == h - 1) << "save " << *s << ", table " << h;
    }
    ++outcomes[!s ? "between cycles" : *s == h ? "save of the running cycle" : "result and save"];

    // The next start removes the writer's leftovers and reads what is there.
    const bool hadLeftovers = !leftovers(dir.path()).empty();
    headless::reset();
    headless::setExecutablePath(dir.path() + "/keldorax");
    headless::queueInput({headless::FrameInput{{key::kEscape}}, headless::FrameInput{}});
    GameState g;
    ::testing::internal::CaptureStderr();
    const bool started = startup(g);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    EXPECT_EQ(said.find("not written"), std::string::npos) << said;
    EXPECT_TRUE(leftovers(dir.path()).empty());
    cleaned += hadLeftovers;
    if (*c >= 0) {
      EXPECT_EQ(g.startLevel, settingsOf(*c).startLevel);
      EXPECT_EQ(g.actionOdds, settingsOf(*c).actionOdds);
    }
  }
  // A run whose kills never caught a write half done would check less than
  // it claims: some must have left the writer's temporary file behind.
  std::string found;
  for (const auto& [what, count] : outcomes) found += what + ": " + std::to_string(count) + "; ";
  EXPECT_GT(cleaned, 0) << "no kill landed inside a write (" << found << ")";
}

// An installed game started for the first time, with the player's folder
// still to be made and seeded, and the configuration that start reads.
class FirstStart {
 public:
  static std::string shippedConfig() { return readShipped(file::kConfig); }
  std::string playersConfig() const { return installed_.players(file::kConfig); }
  std::string player() const { return installed_.player(); }

  bool start(GameState& g) const {
    headless::reset();
    headless::setExecutablePath(installed_.executable());
    headless::queueInput({headless::FrameInput{{key::kEscape}}, headless::FrameInput{}});
    return startup(g);
  }

 private:
  InstalledPrefix installed_;
};

std::string readNative(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first start is killed inside the write that seeds the player's
// configuration: the file size limit stops it at that very write, after the
// given number of bytes. The next start must have the whole configuration,
// and so must the file its quit rewrites.
TEST(KilledAtFirstStart, TheNextStartSeedsAgainAndHasAWorkingConfiguration) {
  GameState reference;
  {
    FirstStart clean;
    ASSERT_TRUE(clean.start(reference));
  }
  ASSERT_GT(reference.framesPerKm, 0);
  const std::size_t whole = FirstStart::shippedConfig().size();
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, whole / 2, whole - 1}) {
    SCOPED_TRACE("killed after " + std::to_string(bytes) + " bytes");
    FirstStart first;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
      setrlimit(RLIMIT_FSIZE, &limit);
      GameState g;
      first.start(g);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        << "the first start was not stopped inside a write";
    // Killed halfway, the seed left no configuration that looks like one.
    EXPECT_FALSE(fs::exists(first.playersConfig()));

    GameState g;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(first.start(g));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Only the pictures and sounds this small folder lacks are said.
    for (const char* fault : {"not written", "not made", "not used", "not followed"})
      EXPECT_EQ(said.find(fault), std::string::npos) << said;
    EXPECT_EQ(readNative(first.playersConfig()), FirstStart::shippedConfig());
    EXPECT_TRUE(leftovers(first.player()).empty());
    EXPECT_EQ(g.framesPerKm, reference.framesPerKm);
    EXPECT_EQ(g.soundOn, reference.soundOn);
    EXPECT_EQ(g.weapon, reference.weapon);

    shutdown(g);
    const std::string rewritten = readNative(first.playersConfig());
    const std::string shipped = FirstStart::shippedConfig();
    EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), '\n'),
              std::count(shipped.begin(), shipped.end(), '\n'));
  }
}

// A seed that fails on a full disk says so, leaves nothing, and the next
// start with room to write seeds the configuration.
TEST(FullDiskAtFirstStart, TheSeedIsSaidAndDoneAtTheNextStart) {
  FirstStart first;
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = FirstStart::shippedConfig().size() / 2;
  setrlimit(RLIMIT_FSIZE, &small);
  GameState g;
  ::testing::internal::CaptureStderr();
  const bool started = first.start(g);
  setrlimit(RLIMIT_FSIZE, &saved);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started);
  EXPECT_NE(said.find(first.playersConfig() + " not written: File too large"), std::string::npos)
      << said;
  EXPECT_FALSE(fs::exists(first.playersConfig()));
  // The game still runs on the shipped configuration.
  EXPECT_GT(g.framesPerKm, 0);

  GameState next;
  ASSERT_TRUE(first.start(next));
  EXPECT_EQ(readNative(first.playersConfig()), FirstStart::shippedConfig());
}

}  // namespace
