// An installed game: the executable in <prefix>/games, its data in
// <prefix>/share/games/keldorax, and everything it writes in the player's
// own folder. A whole session through start-up, a game left with Esc and
// continued, and shutdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/play_session.h"
#include "support/play_state.h"
#include "support/program_dir.h"

namespace fs = std::filesystem;

namespace {

using play_session::kDown;
using play_session::kEnter;
using play_session::kEsc;

std::string readNative(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readNative(e.path());
  return files;
}

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    hadXdg = xdg != nullptr;
    if (hadXdg) keptXdg = xdg;
    setenv("XDG_DATA_HOME", (prefix.path() + "/xdg").c_str(), 1);

    prefix.write("share\\games\\keldorax\\TXT\\konfig.txt",
                 readNative(std::string(KX_SOURCE_DIR) + "/data/TXT/konfig.txt"));
    prefix.write("share\\games\\keldorax\\TXT\\LEVEL.txt", play_session::quietLevelScript());
    prefix.writePicture("share\\games\\keldorax\\BMP\\Maus.bmp");
    fs::create_directories(prefix.path() + "/games");
    shipped = snapshot(data());

    headless::reset();
    headless::setExecutablePath(prefix.path() + "/games/keldorax");
    headless::queueInput({keys({kEsc}), keys({})});  // ends the intro
    ASSERT_TRUE(startup(g));
    while (headless::pendingInput() > 0) platform::pollInput();
  }
  void TearDown() override {
    if (hadXdg) {
      setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

  std::string data() const { return prefix.path() + "/share/games/keldorax"; }
  std::string player() const { return prefix.path() + "/xdg/keldorax"; }
  void frame(const headless::FrameInput& in = headless::FrameInput{}) {
    headless::queueInput(in);
    runFrame(g);
  }
  void press(int key) {
    frame(keys({key}));
    frame();
  }

  TempProgramDir prefix;
  std::map<std::string, std::string> shipped;
  bool hadXdg = false;
  std::string keptXdg;
  GameState g;
};

TEST_F(InstalledGame, EscSavesInThePlayersFolderAndContinueRestoresIt) {
  EXPECT_EQ(readNative(player() + "/TXT/konfig.txt"), shipped["TXT/konfig.txt"]);

  frame();
  press(kEnter);  // "SPIELEN"
  press(kEnter);  // "NEUES SPIEL"
  ASSERT_EQ(g.mode, Mode::Playing);
  g.points = 4321;
  g.km = 140;
  g.kmFrame = 0;  // no kilometre passes in the Esc frame
  frame(keys({kEsc}));
  ASSERT_EQ(g.mode, Mode::Menu);
  EXPECT_TRUE(fs::is_regular_file(player() + "/autosave.txt"));

  frame();
  press(kEnter);
  press(kDown);  // "WEITERSPIELEN"
  press(kEnter);
  EXPECT_EQ(g.mode, Mode::Playing);
  EXPECT_EQ(g.points, 4321);
  EXPECT_EQ(g.km, 140);

  g.startLevel = 3;
  shutdown(g);
  EXPECT_NE(readNative(player() + "/TXT/konfig.txt"), shipped["TXT/konfig.txt"]);
  EXPECT_EQ(snapshot(data()), shipped) << "nothing is written into the installed data";
  EXPECT_FALSE(fs::exists(prefix.path() + "/games/autosave.txt"));
}

}  // namespace
