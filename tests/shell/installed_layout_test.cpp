// An installed game: the executable in <prefix>/games, its data in
// <prefix>/share/games/keldorax, and everything it writes in the player's
// own folder. A whole session through start-up, a game left with Esc and
// continued, and shutdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/file_names.h"
#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/installed_prefix.h"
#include "support/play_session.h"
#include "support/play_state.h"
#include "support/program_dir.h"
#include "support/shipped_files.h"

namespace fs = std::filesystem;

namespace {

using play_session::kDown;
using play_session::kEnter;
using play_session::kEsc;

// Binary mode keeps line ends as they are, so contents compare byte for byte; a file that cannot
// be opened reads as an empty string.
std::string readNative(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keyed by the path below root, so comparing two snapshots shows added, removed and changed files
// alike; empty folders go unseen.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readNative(e.path());
  return files;
}

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before start-up, the first moment the game could write here.
    shipped = snapshot(prefix.data());

    headless::reset();
    headless::setExecutablePath(prefix.executable());
    headless::queueInput({keys({kEsc}), keys({})});  // ends the intro
    // Input that start-up leaves queued is polled away afterwards, so a test's first frame() gets
    // its own.
    ASSERT_TRUE(startup(g));
    while (headless::pendingInput() > 0) platform::pollInput();
  }

  static std::string config() { return nativeGameName(file::kConfig); }
  void frame(const headless::FrameInput& in = headless::FrameInput{}) {
    headless::queueInput(in);
    runFrame(g);
  }
  // The empty second frame releases the key, so two presses of Enter in a row arrive as two.
  void press(int key) {
    frame(keys({key}));
    frame();
  }

  InstalledPrefix prefix;
  std::map<std::string, std::string> shipped;
  GameState g;
};

TEST_F(InstalledGame, EscSavesInThePlayersFolderAndContinueRestoresIt) {
  EXPECT_EQ(readNative(prefix.players(file::kConfig)), shipped[config()]);

  frame();
  press(kEnter);  // "SPIELEN"
  press(kEnter);  // "NEUES SPIEL"
  ASSERT_EQ(g.mode, Mode::Playing);
  g.points = 4321;
  g.km = 140;
  g.kmFrame = 0;  // no kilometre passes in the Esc frame
  // One frame only: the mode is checked while Esc is still down, and the empty frame further on
  // releases it.
  frame(keys({kEsc}));
  ASSERT_EQ(g.mode, Mode::Menu);
  EXPECT_TRUE(fs::is_regular_file(prefix.players(file::kAutosave)));

  frame();
  press(kEnter);
  press(kDown);  // "WEITERSPIELEN"
  press(kEnter);
  EXPECT_EQ(g.mode, Mode::Playing);
  EXPECT_EQ(g.points, 4321);
  EXPECT_EQ(g.km, 140);

  // The player's copy began equal to the shipped one; without a changed setting the rewrite at
  // shutdown could not be told from it.
  g.startLevel = 3;
  shutdown(g);
  EXPECT_NE(readNative(prefix.players(file::kConfig)), shipped[config()]);
  EXPECT_EQ(snapshot(prefix.data()), shipped) << "nothing is written into the installed data";
  // The executable's folder lies outside the data folder, so the snapshot does not cover it.
  EXPECT_FALSE(fs::exists(prefix.path() + "/games/" + nativeGameName(file::kAutosave)));
}

}  // namespace
