// Records a replay from a script of input on the headless machine, the way
// the committed replays under tests/replays/ are made:
//
//   kx_record_script SCRIPT OUT
//
// The game runs in a private program folder holding only the shipped
// konfig.txt and LEVEL.txt (and the build's pictures and sounds), so the
// recording is the same on every machine. One command per line, '#' starts
// a comment; every command but seed and intro plays whole frames:
//
//   seed T                 the clock start-up reads, so the seed (default 0)
//   intro N                N frames of the intro before Esc cuts it short
//   idle N                 N frames without input
//   key CODE...            the keys (set-1 codes) down for a frame, then up for one
//   hold CODE N            a key held for N frames
//   chord CODE             the developer chord: both Shift keys and CODE
//   move DX DY N [fire]    N frames of mouse motion, the left button held with fire
//   fire N                 N frames with the left button held
//   ring                   the right button for a frame, then let go for one
//   until-name-entry MAX   idle frames until the name entry shows (at most MAX)
//   autopilot SKILL MAX    a journey autopilot (newcomer, novice, expert) flies
//                          until the name entry shows (at most MAX frames)
//   fly SKILL N            the autopilot flies N frames, or until the name entry
//   close                  the window is closed
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "journey/autopilot.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/replay/play.h"
#include "shell/digest.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/shipped_folder.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "kx_record_script: %s\n", why.c_str());
  return 1;
}

struct Player {
  GameState& g;
  int frames = 0;

  // One frame of the game with this input; false once the game quit.
  bool play(const headless::FrameInput& in) {
    if (g.quitRequested) return false;
    headless::queueInput(in);
    runFrame(g);
    ++frames;
    return !g.quitRequested;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: kx_record_script SCRIPT OUT");
  std::ifstream script(argv[1]);
  if (!script) return fail(std::string("cannot read ") + argv[1]);
  std::vector<std::vector<std::string>> commands;
  for (std::string line; std::getline(script, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (!w.empty()) commands.push_back(w);
  }

  std::string folder = (fs::temp_directory_path() / "keldorax-script-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return fail("cannot make a program folder");
  fillWithShippedGame(folder);

  headless::reset();
  headless::setLogging(false);
  headless::setPainting(false);
  headless::setExecutablePath(folder + "/keldorax");
  std::string reason;
  if (!platform::session::begin(platform::Session::Record, argv[2], "", reason))
    return fail(reason);
  auto g = std::make_unique<GameState>();
  platform::watchState([&g] { return digestOf(*g); });

  int intro = 0;
  for (const auto& c : commands) {
    if (c[0] == "seed" && c.size() == 2)
      headless::setTicks(static_cast<std::uint32_t>(std::stoul(c[1])));
    if (c[0] == "intro" && c.size() == 2) intro = std::stoi(c[1]);
  }
  for (int i = 0; i < intro; ++i) headless::queueInput(headless::FrameInput{});
  headless::queueInput({headless::FrameInput{{key::kEscape}}, headless::FrameInput{}});
  if (!startup(*g)) return fail("start-up failed");

  Player p{*g};
  bool going = true;
  for (const auto& c : commands) {
    if (!going) break;
    const std::string& what = c[0];
    auto number = [&c](std::size_t i) { return i < c.size() ? std::stoi(c[i]) : 0; };
    if (what == "seed" || what == "intro") continue;
    if (what == "idle") {
      for (int i = 0; i < number(1) && going; ++i) going = p.play({});
    } else if (what == "key") {
      headless::FrameInput down;
      for (std::size_t i = 1; i < c.size(); ++i) down.keysHeld.push_back(number(i));
      going = p.play(down) && p.play({});
    } else if (what == "chord" && c.size() == 2) {
      // Both Shift keys held while the key goes down and comes up again.
      headless::FrameInput shifts{{key::kLeftShift, key::kRightShift}};
      headless::FrameInput down = shifts;
      down.keysHeld.push_back(number(1));
      going = p.play(down) && p.play(shifts) && p.play({});
    } else if (what == "hold") {
      for (int i = 0; i < number(2) && going; ++i) going = p.play({{number(1)}});
    } else if (what == "move") {
      const bool fire = c.size() > 4 && c[4] == "fire";
      for (int i = 0; i < number(3) && going; ++i)
        going = p.play({{}, number(1), number(2), fire, false});
    } else if (what == "fire") {
      for (int i = 0; i < number(1) && going; ++i) going = p.play({{}, 0, 0, true, false});
    } else if (what == "ring") {
      going = p.play({{}, 0, 0, false, true}) && p.play({});
    } else if (what == "until-name-entry") {
      for (int i = 0; i < number(1) && going && g->mode != Mode::NameEntry; ++i) going = p.play({});
      if (g->mode != Mode::NameEntry) return fail("the game did not end in time");
    } else if ((what == "autopilot" || what == "fly") && c.size() == 3) {
      journey::Skill skill = journey::Skill::Expert;
      if (!journey::skillFromName(c[1], skill)) return fail("unknown pilot '" + c[1] + "'");
      journey::Autopilot pilot(skill);
      for (int i = 0; i < number(2) && going && g->mode != Mode::NameEntry; ++i)
        going = p.play(pilot.decide(*g));
      if (what == "autopilot" && g->mode != Mode::NameEntry)
        return fail("the autopilot's game did not end in time");
    } else if (what == "close") {
      headless::requestQuit();
      going = p.play({});
    } else {
      return fail("unknown command '" + what + "'");
    }
    if (std::getenv("KX_SCRIPT_TRACE"))
      std::fprintf(stderr,
                   "%-18s frame %5d  mode %d  pause %d  menu %2d  km %3d  weapon %3d  points %d  "
                   "name %s\n",
                   what.c_str(), p.frames, static_cast<int>(g->mode), static_cast<int>(g->pause),
                   g->menuCode, g->km, g->weapon, g->points, g->playerName.c_str());
  }
  if (!g->quitRequested) return fail("the script must end the game (BEENDEN or close)");
  runFrameLoop(*g);  // what the game does after its last frame
  shutdown(*g);
  const std::uint32_t frames = platform::session::framesTaken();
  const int code = platform::session::end();
  fs::remove_all(folder);
  if (code == 0) std::printf("recorded %s: %u frames\n", argv[2], frames);
  return code;
}
