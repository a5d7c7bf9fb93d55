/*
 * Runs startup against a temporary program folder and the headless platform, then checks the state
 * it fills, the message boxes it shows and the files it leaves. What a test wants startup to meet,
 * such as a configuration, a service switched off or a tick count, has to be in place before the
 * call. A refused start is recognised by a single box with its exact text, and where a service or
 * the screen is refused, also by framesPerKm still being 0. The last test carries on through
 * frames, the frame loop and shutdown to see changed settings written back.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/headless/headless.h"
#include "shell/frame.h"
#include "support/program_dir.h"

namespace {

using headless::Service;

// Builds one fixed-width line: the label filled or cut to 38 bytes, the current value in 5, then a
// second copy of the value that later serves as the untouched right-hand column. A value of 20
// ends the line with "| 20    | 20" and CR LF.
std::string configLine(const std::string& label, int value) {
  std::string l = label;
  l.resize(38, ' ');
  std::string v = std::to_string(value);
  v.resize(5, ' ');
  return l + "| " + v + " | " + std::to_string(value) + "\r\n";
}

// Eight lines whose order matters as much as their labels, since "frei" occurs three times. Only
// three values vary; particles stay at 10 and sound at 1.
std::string config(int framesPerKm, int actionOdds, int startLevel) {
  return configLine("Bilder pro Kilometer", framesPerKm) +
         configLine("Aktionenswahrscheinlichkeit 1 zu x", actionOdds) + configLine("Partikel", 10) +
         configLine("frei", 0) + configLine("Sound", 1) + configLine("frei", 0) +
         configLine("Start-Level", startLevel) + configLine("frei", 0);
}

class Startup : public ::testing::Test {
 protected:
  // The picture is needed even by tests that never look at one: startup refuses a folder in which
  // no picture loads.
  void SetUp() override {
    headless::reset();
    headless::setExecutablePath(dir.path() + "/keldorax");
    dir.writePicture();
  }

  TempProgramDir dir;
  GameState g;
};

TEST_F(Startup, SetsTheInitialStateFromAFreshRecord) {
  dir.write(file::kConfig, config(100, 20, 3));
  std::string lanes;
  for (int n = 1; n <= 22; ++n) lanes += "lane" + std::to_string(n) + "\r\n";
  dir.write(file::kLevelScript, lanes);
  // Left-overs that start-up must clear before anything else.
  g.points = 777;
  // Leaves the menu through the real transition, so that Mode::Menu below proves startup went back
  // to it.
  startPlaying(g);
  g.titleCode = 11;
  g.invulnerability = 50;
  g.blinkCounter = 30;
  g.objectList.add(WorldObject{kind::kSingleGun});
  g.shotList.add(Shot{sprite::kHomingShipShot});
  g.starList.add(Star{sprite::kFirstStar});
  g.popupList.add(ScorePopup{5});

  ASSERT_TRUE(startup(g));
  EXPECT_TRUE(headless::messages().empty());
  EXPECT_EQ(g.programDir, dir.path() + "/");
  EXPECT_EQ(g.framesPerKm, 100);
  EXPECT_EQ(g.kmFrame, 99);  // the first playing frame moves on a kilometre at once
  EXPECT_EQ(g.km, 20);
  // Twenty for each start level: 3 gives 60 here, 2 gives 40 in the working directory test, and a
  // missing configuration gives 0.
  EXPECT_EQ(g.weapon, 60);
  EXPECT_EQ(g.startLevel, 3);
  EXPECT_EQ(g.actionOdds, 20);
  EXPECT_EQ(g.playerName, "_");
  EXPECT_EQ(g.speed, 1.0f);
  EXPECT_EQ(g.textScale, 1.0f);
  EXPECT_EQ(g.degToRad, 0.017453292f);
  EXPECT_EQ(g.screenW, 1024);
  EXPECT_EQ(g.screenH, 768);
  EXPECT_EQ(g.timeStep, 1);
  EXPECT_EQ(g.maxWeapon, 15);
  EXPECT_EQ(g.menuCode, menu::kPlay);
  EXPECT_EQ(g.menuItem, 1);
  EXPECT_EQ(g.spread, 2);
  EXPECT_EQ(g.fireRate, 2);
  EXPECT_EQ(g.points, 0);
  EXPECT_EQ(g.shield, 0);
  EXPECT_EQ(g.ringBomb, 0);
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(g.titleCode, 0);
  EXPECT_EQ(g.invulnerability, 0);
  EXPECT_EQ(g.blinkCounter, 0);
  EXPECT_EQ(g.spinAngle, 0);
  EXPECT_TRUE(g.objectList.empty());
  EXPECT_TRUE(g.shotList.empty());
  EXPECT_TRUE(g.starList.empty());
  EXPECT_TRUE(g.popupList.empty());
  EXPECT_FALSE(g.quitRequested);
  EXPECT_EQ(g.levelLanes[1], "lane1");
  EXPECT_EQ(g.levelLanes[22], "lane22");
}

TEST_F(Startup, WithoutConfigurationOrLevelScriptEverythingReadsAsZero) {
  ASSERT_TRUE(startup(g));
  EXPECT_TRUE(headless::messages().empty());
  EXPECT_EQ(g.framesPerKm, 0);
  // Again one less than framesPerKm, as 99 was for 100; with 0 it goes below zero.
  EXPECT_EQ(g.kmFrame, -1);
  EXPECT_EQ(g.km, 20);
  EXPECT_EQ(g.weapon, 0);
  EXPECT_EQ(g.actionOdds, 0);
  EXPECT_EQ(g.soundOn, 0);
  EXPECT_EQ(g.playerName, "_");
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(g.levelLanes[n], "") << n;
}

TEST_F(Startup, FindsItsFilesBesideTheProgramFromAnyWorkingDirectory) {
  dir.write(file::kConfig, config(100, 30, 2));
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path("/");
  bool started = startup(g);
  // Restored before the assertion, because a failed ASSERT leaves the test at once and later tests
  // would then run from "/".
  std::filesystem::current_path(before);
  ASSERT_TRUE(started);
  EXPECT_EQ(g.actionOdds, 30);
  EXPECT_EQ(g.weapon, 40);
}

TEST_F(Startup, TheFirstMissingServiceShowsOnlyItsOwnText) {
  const std::string noDirectX = "Kein DirectX 7 oder höher."_cp;
  const struct {
    Service service;
    std::string text;
  } checks[] = {
      {Service::Display, noDirectX},
      {Service::Quads, "Keine 3D-Grafikkarte."_cp},
      {Service::Sound, "Keine Soundkarte."_cp},
      {Service::Keyboard, noDirectX},
      {Service::Mouse, noDirectX},
      {Service::Network, "Keine Netzwerkumgebung."_cp},
  };
  // The first six stand in the same order as checks, since i indexes both. Screen comes last
  // without an entry there, as its box has another title and text. At i = 2 sound, keyboard,
  // mouse, network and screen are all off, yet only the sound text may appear.
  const Service order[] = {Service::Display, Service::Quads,   Service::Sound, Service::Keyboard,
                           Service::Mouse,   Service::Network, Service::Screen};
  dir.write(file::kConfig, config(100, 20, 1));
  for (std::size_t i = 0; i < std::size(checks); ++i) {
    headless::reset();
    // Everything from this service on is missing: only the first may speak.
    for (std::size_t j = i; j < std::size(order); ++j)
      headless::setServiceAvailable(order[j], false);
    GameState fresh;
    EXPECT_FALSE(startup(fresh)) << i;
    ASSERT_EQ(headless::messages().size(), 1u) << i;
    EXPECT_EQ(headless::messages()[0].title, "! FEHLER !");
    EXPECT_EQ(headless::messages()[0].text, checks[i].text) << i;
    EXPECT_EQ(fresh.framesPerKm, 0) << "the configuration is not read after a failed check";
  }
}

TEST_F(Startup, AScreenThatWillNotOpenEndsTheStart) {
  dir.write(file::kConfig, config(100, 20, 1));
  headless::setServiceAvailable(Service::Screen, false);
  EXPECT_FALSE(startup(g));
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0].title, "Error");
  EXPECT_EQ(headless::messages()[0].text, "Can't open screen !");
  EXPECT_EQ(g.framesPerKm, 0);
}

TEST_F(Startup, WithoutASinglePictureTheBoxEndsTheStartAndNothingIsWritten) {
  dir.write(file::kConfig, config(100, 20, 1));
  // One picture is absent and the other present but unusable, so stderr has to give a different
  // reason for each while the player sees just one box.
  std::filesystem::remove(dir.native(file::kPointerPicture));
  dir.write(file::kFontPicture, "BM but not a picture");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(startup(g));
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0].title, "! FEHLER !");
  EXPECT_EQ(headless::messages()[0].text, "Keine Bilder gefunden.");
  EXPECT_NE(said.find(dir.native(file::kFontPicture) + " not loaded: not a file the game can use"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(dir.native(file::kPointerPicture) + " not loaded: missing"),
            std::string::npos);
  EXPECT_EQ(dir.read(file::kConfig), config(100, 20, 1));
}

TEST_F(Startup, RemovesWhatAnInterruptedWriteLeftBehind) {
  dir.write(".keldorax-Ab12Cd", "half a save");
  dir.write("TXT\\.keldorax-Xy34Zw", "half a table");
  ASSERT_TRUE(startup(g));
  EXPECT_FALSE(dir.exists(".keldorax-Ab12Cd"));
  EXPECT_FALSE(dir.exists("TXT\\.keldorax-Xy34Zw"));
}

TEST_F(Startup, SeedsTheRandomDrawsFromTheTickCount) {
  // Returns the first sixteen draws after a start at the given tick count. With a range of a
  // million, two different seeds agreeing on all sixteen by chance is practically impossible.
  auto drawsAfterStartAt = [&](std::uint32_t ticks) {
    headless::reset();
    headless::setTicks(ticks);
    GameState fresh;
    EXPECT_TRUE(startup(fresh));
    std::vector<int> draws;
    for (int i = 0; i < 16; ++i) draws.push_back(R(1000000));
    return draws;
  };
  EXPECT_EQ(drawsAfterStartAt(4242), drawsAfterStartAt(4242));
  EXPECT_NE(drawsAfterStartAt(4242), drawsAfterStartAt(4243));
}

TEST_F(Startup, ClosingTheWindowEndsTheLoopAndShutdownWritesTheConfiguration) {
  dir.write(file::kConfig, config(100, 20, 1));
  ASSERT_TRUE(startup(g));
  runFrame(g);
  runFrame(g);
  int flipsBefore = headless::flips();
  // What the options menu would have changed during the run.
  g.actionOdds = 30;
  g.startLevel = 4;
  headless::requestQuit();
  runFrameLoop(g);
  EXPECT_TRUE(g.quitRequested);
  // The quit was requested before the loop began, so the loop must leave without showing another
  // frame.
  EXPECT_EQ(headless::flips(), flipsBefore);
  shutdown(g);
  std::string expected = config(100, 20, 1);
  // Only the left value changes; the right one keeps what the file held. Old and new pieces are
  // equally long, 12 bytes here and 13 below, so the columns stay aligned.
  expected.replace(expected.find("| 20    | 20"), 12, "| 30    | 20");
  // The search starts at the label because the sound line, further up, also ends in "| 1     | 1"
  // and would be found first.
  expected.replace(expected.find("| 1     | 1\r\n", expected.find("Start-Level")), 13,
                   "| 4     | 1\r\n");
  EXPECT_EQ(dir.read(file::kConfig), expected);
}

}  // namespace
