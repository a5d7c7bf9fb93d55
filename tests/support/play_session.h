// A whole program run on the headless backend, for scenario tests that play
// the game the way a person does: a temporary program folder with the
// shipped configuration and a level script, start-up as main runs it, and
// then whole frames driven by scripted keyboard and mouse input.
//
// Start-up finds no pictures or sounds in the folder (loading them all would
// cost more than the scenes), so the session adds a blank font sheet, the
// clips the menu and the weapons play, and the ship's quad; texts then read
// back with screen_text and sounds show up in the headless log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/play_state.h"
#include "support/program_dir.h"
#include "support/screen_text.h"
#include "support/shipped_files.h"

namespace play_session {

constexpr int kEsc = key::kEscape;
constexpr int kEnter = key::kEnter;
constexpr int kUp = key::kUp;
constexpr int kDown = key::kDown;

// 22 lanes in which nothing ever happens: lane 1 names a star kind that has
// no picture (so no stars and no warp), every other lane is blank.
inline std::string quietLevelScript(std::size_t width = 600) {
  std::string text = std::string(width, 'Z') + "\r\n";
  for (int lane = 2; lane <= 22; ++lane) text += std::string(width, ' ') + "\r\n";
  return text;
}

class Session {
 public:
  // levelScript empty: the shipped "TXT\LEVEL.txt".
  explicit Session(const std::string& levelScript = "", std::uint32_t seed = 7) {
    headless::reset();
    dir_.write(file::kConfig, readShipped(file::kConfig));
    dir_.write(file::kLevelScript,
               levelScript.empty() ? readShipped(file::kLevelScript) : levelScript);
    dir_.writePicture();
    headless::setExecutablePath(dir_.path() + "/keldorax");
    // Esc let go ends the intro, if start-up plays one.
    headless::queueInput({keys({kEsc}), keys({})});
    started_ = startup(g);
    while (headless::pendingInput() > 0) platform::pollInput();
    screen_text::makeFontSheet();
    makeTestQuads({sprite::kShip, sprite::kPointer});
    std::vector<int> clips{clip::kExplosion, clip::kClick};
    for (int n = 1; n <= assets::kWeaponLevels; ++n) clips.push_back(n);
    loadClipFiles(dir_, clips, "RIFF");
    platform::seedRandom(seed);
  }

  bool started() const { return started_; }
  const TempProgramDir& dir() const { return dir_; }

  // One frame with this input; the log then holds exactly that frame.
  void frame(const headless::FrameInput& in = headless::FrameInput{}) {
    headless::clearLog();
    headless::queueInput(in);
    runFrame(g);
  }
  void frames(int n, const headless::FrameInput& in = headless::FrameInput{}) {
    for (int i = 0; i < n; ++i) frame(in);
  }
  // Held for one frame and let go in the next, where it counts.
  void press(int key) {
    frame(keys({key}));
    frame();
  }
  // The pointer moves in the ship step, after the menu has looked at it, so
  // it takes one frame to get there.
  void moveTo(int x, int y) { frame(pointer(x - g.cursorX, y - g.cursorY)); }

  // The clips played in the last frame.
  static std::vector<int> clips() { return clipsPlayed(); }
  // The text centred on x = 512 at y, as wide as `length`.
  static std::string centred(int y, std::size_t length) {
    int n = static_cast<int>(length);
    return screen_text::at(y, 512 - 12 * n, n);
  }
  // The text left-aligned at (x, y) up to its first empty cell.
  static std::string textAt(int x, int y) {
    std::string cells = screen_text::at(y, x, 40);
    return cells.substr(0, cells.find('~'));
  }

  GameState g;

 private:
  TempProgramDir dir_;
  bool started_ = false;
};

}  // namespace play_session
