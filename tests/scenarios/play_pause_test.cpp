// Stopping a game with P, the pad's Back or by leaving the window, and
// starting it again with P or a click, through whole frames of the shipped
// journey.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/file_names.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "frontend/in_english.h"
#include "shell/digest.h"
#include "support/enter_mode.h"
#include "support/play_session.h"

namespace {

using headless::FrameInput;
using play_session::kEnter;
using play_session::kEsc;
using play_session::kUp;
using play_session::Session;

constexpr int kP = key::kPause;

std::vector<std::pair<std::string, std::uint64_t>> digestParts(const GameState& g) {
  std::vector<std::pair<std::string, std::uint64_t>> parts;
  for (const platform::DigestPart& p : digestOf(g)) parts.emplace_back(p.name, p.hash);
  return parts;
}

// "SPIELEN", "NEUES SPIEL", then two seconds of flying and firing, so that
// stars, enemies, shots and sparks are on their way.
void startFlying(Session& s) {
  s.frame();
  s.press(kEnter);
  s.press(kEnter);
  ASSERT_EQ(s.g.mode, Mode::Playing);
  s.frames(120, pointer(1, 1, true));
}

void play(Session& s, const std::vector<FrameInput>& frames) {
  for (const FrameInput& f : frames) s.frame(f);
}

std::string notice() { return Session::centred(330, 5); }

const std::vector<FrameInput> kPressP = {keys({kP}), {}};
const std::vector<FrameInput> kPressBack = {keys({key::kPadBack}), {}};
const std::vector<FrameInput> kReturned = {keys({key::kReturned})};
const std::vector<FrameInput> kClick = {buttons(true), {}};

// Whatever stopped it, the game stands still (the pointer moving, keys the
// game does not ask for in play going down) until P or a whole click starts
// it again; then it flies on from where it stood.
TEST(PlayPause, AGameStandsStillUntilItIsStartedAgain) {
  struct Case {
    const char* name;
    std::vector<FrameInput> stop, go;
  };
  std::vector<FrameInput> awayWhilePaused = kPressP;
  awayWhilePaused.push_back(keys({key::kReturned}));
  const Case cases[] = {
      {"P, then P", kPressP, kPressP},
      {"the pad's Back, then Back", kPressBack, kPressBack},
      {"P, then a click", kPressP, kClick},
      {"P, then the pad's Back", kPressP, kPressBack},
      {"back from away, then a click", kReturned, kClick},
      {"back from away, then P", kReturned, kPressP},
      // Coming back does not start a game the player had stopped.
      {"P, away and back, then a click", awayWhilePaused, kClick},
      // Letting go of the fire button is not a click.
      {"P while firing, then a click", {{{kP}, 0, 0, true}, pointer(0, 0, true)}, kClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    startFlying(s);
    play(s, c.stop);
    ASSERT_EQ(notice(), "PAUSE");
    const FrameInput distraction{{kUp, key::kF2 + 1}, 7, -3};
    s.frame(distraction);  // a fire button held as the game stopped is let go
    const auto still = digestParts(s.g);
    const int x = s.g.cursorX;
    for (int i = 0; i < 30; ++i) {
      s.frame(distraction);
      EXPECT_EQ(notice(), "PAUSE") << "frame " << i;
      EXPECT_TRUE(s.clips().empty());
    }
    EXPECT_EQ(digestParts(s.g), still);
    EXPECT_EQ(s.g.cursorX, x);

    play(s, c.go);
    EXPECT_EQ(s.g.mode, Mode::Playing);
    EXPECT_NE(notice(), "PAUSE");
    s.frame(pointer(7, -3));
    EXPECT_NE(digestParts(s.g), still) << "flying on";
    EXPECT_EQ(s.g.cursorX, x + 7) << "only motion after the pause steers";
  }
}

// What a frame showed, draw by draw.
std::vector<std::string> picture() {
  std::vector<std::string> draws;
  for (const headless::LogEntry& e : headless::log()) {
    if (e.kind != headless::Kind::Quad && e.kind != headless::Kind::Copy) continue;
    draws.push_back(std::to_string(e.number) + " at " + std::to_string(e.x) + "," +
                    std::to_string(e.y) + " " + std::to_string(e.w) + "x" + std::to_string(e.h) +
                    " turned " + std::to_string(e.angle) + " opacity " + std::to_string(e.opacity) +
                    (e.blend == platform::Blend::Additive ? " additive" : ""));
  }
  return draws;
}

// The picture under the notice is the world as the game left it, sparks and
// score popups too, drawn the same in every paused frame.
TEST(PlayPause, TheStillPictureKeepsEverythingInPlace) {
  Session s;
  startFlying(s);
  constexpr int kSpark = sprite::kOrangeSparks;
  makeTestQuads({kSpark, sprite::kDigits + 7, sprite::kBrightDigits + 7});
  AddParticle(s.g, kSpark, 10, 500, 500, 30, 45, 200);
  AddPopup(s.g, 7, 400, 400, 250);
  play(s, kPressP);
  const std::vector<std::string> still = picture();
  const Particle& spark = s.g.particleList.back();
  const ScorePopup& popup = s.g.popupList.back();
  auto shows = [&still](int number, const std::string& place, const std::string& how) {
    const std::string prefix = std::to_string(number) + " at " + place;
    for (const std::string& d : still)
      if (d.starts_with(prefix) && d.find(how) != std::string::npos) return true;
    return false;
  };
  auto at = [](float x, float y) {
    return std::to_string(roundi(x)) + "," + std::to_string(roundi(y)) + " ";
  };
  EXPECT_TRUE(shows(kSpark, at(spark.x - spark.size, spark.y - spark.size), " additive"));
  EXPECT_TRUE(shows(sprite::kDigits + 7, "", "opacity " + std::to_string(popup.alpha)));
  EXPECT_TRUE(shows(sprite::kShip, at(s.g.cursorX - 32, s.g.cursorY - 32), "opacity"));
  for (int i = 0; i < 5; ++i) {
    s.frame(pointer(3, 3));
    EXPECT_EQ(picture(), still) << "frame " << i;
  }
}

TEST(PlayPause, TheNoticeSpeaksTheGamesLanguage) {
  {
    Session s;
    startFlying(s);
    play(s, kPressP);
    EXPECT_EQ(Session::centred(330, 5), "PAUSE");
  }
  InEnglish english;
  Session s;
  startFlying(s);
  play(s, kPressP);
  EXPECT_EQ(Session::centred(330, 6), "PAUSED");
}

// P is the pause key only in play: in the menu it does nothing (nor waits
// to pause the next game), in name entry it is a letter.
TEST(PlayPause, PIsThePauseKeyOnlyInPlay) {
  // Each session in turn: they share the one headless machine.
  auto newGameAfter = [](bool pressP) {
    Session s;
    s.frame();
    if (pressP) {
      s.press(kP);
      s.press(kP);
    } else {
      s.frames(4);
    }
    s.press(kEnter);
    s.press(kEnter);
    s.frames(10);
    EXPECT_EQ(s.g.mode, Mode::Playing);
    return digestParts(s.g);
  };
  EXPECT_EQ(newGameAfter(true), newGameAfter(false));

  Session s;
  s.frame();
  enterMode(s.g, Mode::NameEntry);
  s.g.playerName = "_";
  play(s, kPressP);
  EXPECT_EQ(s.g.mode, Mode::NameEntry);
  EXPECT_EQ(s.g.playerName, "P_");
  EXPECT_EQ(Session::textAt(50, 100).rfind("NAME: P_ ", 0), 0u);
}

// Esc and a closed window leave a stopped game as they leave a running one:
// saved, and continued running.
TEST(PlayPause, AStoppedGameIsSavedAsARunningOneIs) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "window closed" : "Esc");
    Session s;
    startFlying(s);
    play(s, kPressP);
    const int km = s.g.km;
    if (closed) {
      headless::requestQuit();
      runFrameLoop(s.g);
    } else {
      s.frame(keys({kEsc}));
    }
    EXPECT_EQ(s.g.mode, Mode::Menu);
    EXPECT_TRUE(s.dir().exists(file::kAutosave));
    if (closed) continue;

    EXPECT_NE(notice(), "PAUSE");
    s.frame();
    s.press(kEnter);
    s.press(key::kDown);
    s.press(kEnter);
    EXPECT_EQ(s.g.mode, Mode::Playing);
    EXPECT_EQ(s.g.km, km);
    EXPECT_NE(notice(), "PAUSE") << "a continued game runs";
  }
}

}  // namespace
