#include "shell/frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "effects/intro.h"
#include "frontend/hud.h"
#include "frontend/menu.h"
#include "frontend/name_entry.h"
#include "frontend/title_cards.h"
#include "platform/headless/headless.h"
#include "shell/digest.h"
#include "shell/startup.h"
#include "support/enter_mode.h"
#include "support/play_session.h"
#include "support/program_dir.h"
#include "support/screen_text.h"
#include "support/started_state.h"
#include "support/world_state.h"
#include "world/objects.h"
#include "world/ship.h"
#include "world/shots.h"
#include "world/stars.h"

namespace {

using headless::FrameInput;
using headless::Kind;
using headless::LogEntry;

constexpr int kF2 = 60;

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    // The frame tests never listen for clips; the fixture has always run silent.
    g = startedState({.soundOn = 0});
  }

  TempProgramDir dir;
  GameState g;
};

TEST_F(FrameLoop, FrameHeadCountersRunThroughTheirRanges) {
  for (int frame = 1; frame <= 400; ++frame) {
    runFrame(g);
    ASSERT_EQ(g.blinkCounter, frame % 50) << frame;
    ASSERT_EQ(g.spinAngle, (2 * frame) % 360) << frame;
  }
}

TEST_F(FrameLoop, InvulnerabilityCountsDownToZeroAndStays) {
  g.invulnerability = 200;
  runFrame(g);
  EXPECT_EQ(g.invulnerability, 199);
  for (int frame = 2; frame <= 200; ++frame) runFrame(g);
  EXPECT_EQ(g.invulnerability, 0);
  for (int frame = 0; frame < 200; ++frame) runFrame(g);
  EXPECT_EQ(g.invulnerability, 0);
}

TEST_F(FrameLoop, EachFramePausesTwoMillisecondsAndFlipsOnce) {
  for (int frame = 0; frame < 30; ++frame) runFrame(g);
  EXPECT_EQ(headless::pausedMs(), 60u);
  EXPECT_EQ(headless::flips(), 30);
}

TEST_F(FrameLoop, TheFlipIsFollowedByAClearAndTheFirstBatch) {
  runFrame(g);
  std::vector<Kind> order;
  for (const headless::LogEntry& e : headless::log())
    if (e.kind == Kind::Flip || e.kind == Kind::Clear || e.kind == Kind::BeginBatch)
      order.push_back(e.kind);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], Kind::Flip);
  EXPECT_EQ(order[1], Kind::Clear);
  EXPECT_EQ(order[2], Kind::BeginBatch);
}

// The order of one frame as the draw log shows it: every step reads what the
// steps before it left, so a step moved to another place in runFrame shows
// up here as a picture drawn out of turn or from stale positions.
class FrameOrder : public FrameLoop {
 protected:
  static constexpr int kStar = sprite::kFirstStar, kAsteroid = kind::kAsteroid,
                       kShot = sprite::kHomingShipShot, kShip = sprite::kShip,
                       kSpark = sprite::kOrangeSparks, kDimmer = sprite::kBlack,
                       kPopupBody = sprite::kDigits + 7, kPopupLayer = sprite::kBrightDigits + 7,
                       kFont = sprite::kFont;

  void SetUp() override {
    FrameLoop::SetUp();
    // Blank lanes add nothing, and star kind 240 has no pictures, so only the
    // records placed below are drawn.
    blankLanes(g, 100);
    makeQuads({kStar, kAsteroid, kShot, kShip, kSpark, kDimmer, kPopupBody, kPopupLayer});
    screen_text::makeFontSheet();
    g.cursorX = 100;
    g.cursorY = 600;
    AddStar(g, kStar, 900, 100, 30);
    standingObject(g, kAsteroid, 32, 100, 700, 300, 5);
    AddShot(g, kShot, 300, 300, 12, 0, 0, 4, 10, 0);
    AddParticle(g, kSpark, 10, 500, 500, 0, 0, 200);
    AddPopup(g, 7, 400, 400, 250);
  }

  // Position in the log of the first entry of a kind (and number), or -1.
  int first(Kind kind, int number = -1) const {
    const std::vector<LogEntry>& log = headless::log();
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].kind == kind && (number < 0 || log[i].number == number))
        return static_cast<int>(i);
    return -1;
  }
  int last(Kind kind, int number = -1) const {
    const std::vector<LogEntry>& log = headless::log();
    for (std::size_t i = log.size(); i-- > 0;)
      if (log[i].kind == kind && (number < 0 || log[i].number == number))
        return static_cast<int>(i);
    return -1;
  }
  const LogEntry& at(int index) const {
    return headless::log().at(static_cast<std::size_t>(index));
  }

  // The named log positions must stand in this order, each present.
  void expectInOrder(const std::vector<std::pair<const char*, int>>& steps) const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_GE(steps[i].second, 0) << steps[i].first << " missing";
      if (i > 0) {
        EXPECT_LT(steps[i - 1].second, steps[i].second)
            << steps[i - 1].first << " should come before " << steps[i].first;
      }
    }
  }
};

TEST_F(FrameOrder, APlayingFrameUpdatesThenDrawsBackToFront) {
  startPlaying(g);
  headless::queueInput(FrameInput{{}, 10, 0});
  headless::clearLog();
  runFrame(g);

  const int spark = first(Kind::Quad, kSpark);
  expectInOrder({{"flip", first(Kind::Flip)},
                 {"clear", first(Kind::Clear)},
                 {"first batch", first(Kind::BeginBatch)},
                 {"star", first(Kind::Quad, kStar)},
                 {"object", first(Kind::Quad, kAsteroid)},
                 {"shot", first(Kind::Quad, kShot)},
                 {"ship", first(Kind::Quad, kShip)},
                 {"heads-up text", first(Kind::Copy, kFont)},
                 {"additive blending", first(Kind::SetBlend)},
                 {"spark", spark},
                 {"popup body", first(Kind::Quad, kPopupBody)},
                 {"popup layer", first(Kind::Quad, kPopupLayer)},
                 {"last batch end", last(Kind::EndBatch)}});
  EXPECT_EQ(at(spark).blend, platform::Blend::Additive);
  EXPECT_EQ(at(first(Kind::Quad, kPopupBody)).blend, platform::Blend::Normal);
  EXPECT_EQ(first(Kind::Shade), -1) << "no veil over a game";

  // The ship moved and the world was updated before the picture was drawn.
  EXPECT_EQ(at(first(Kind::Quad, kShip)).x, 100 + 10 - 32);
  EXPECT_EQ(at(first(Kind::Quad, kShot)).x, 300 + 12 - 8);
  // 3 pixels at depth 30, then the corner 1.5 left of the centre: 895.5 to even.
  EXPECT_EQ(at(first(Kind::Quad, kStar)).x, 896);
}

TEST_F(FrameOrder, AMenuFrameDimsWorldAndDisplayBeforeTheSparksAndWritesItsPageLast) {
  returnToMenu(g);
  headless::clearLog();
  runFrame(g);

  const int veil = first(Kind::Shade);
  const int veilEnd = last(Kind::Shade);
  expectInOrder({{"flip", first(Kind::Flip)},
                 {"clear", first(Kind::Clear)},
                 {"veil", veil},
                 {"star", first(Kind::Quad, kStar)},
                 {"object", first(Kind::Quad, kAsteroid)},
                 {"shot", first(Kind::Quad, kShot)},
                 {"heads-up text", first(Kind::Copy, kFont)},
                 {"end of the veil", veilEnd},
                 {"additive blending", first(Kind::SetBlend)},
                 {"spark", first(Kind::Quad, kSpark)},
                 {"popup body", first(Kind::Quad, kPopupBody)},
                 {"menu page text", last(Kind::Copy, kFont)}});
  EXPECT_EQ(first(Kind::Quad, kShip), -1) << "no ship behind the menu";
  // Half of the world and the display shows through, as under a black
  // picture at opacity 128; what comes after the veil is drawn as it is.
  EXPECT_EQ(at(veil).shade, 127);
  EXPECT_EQ(at(veilEnd).shade, 255);
  EXPECT_EQ(at(first(Kind::Quad, kStar)).shade, 127);
  EXPECT_EQ(at(first(Kind::Copy, kFont)).shade, 127);
  EXPECT_EQ(at(first(Kind::Quad, kSpark)).shade, 255);
  EXPECT_EQ(at(last(Kind::Copy, kFont)).shade, 255);
  EXPECT_EQ(first(Kind::Quad, kDimmer), -1) << "the veil needs no pass over the whole picture";
}

// What one frame draws and does in each mode. The frame alone decides which
// steps run, so a step called in the wrong mode shows here as a layer too
// many or missing.
TEST_F(FrameOrder, EachModeShowsItsOwnLayers) {
  struct Case {
    const char* mode;
    Mode start;
    bool ship, hud, veiled, menuPage, card, nameLine, committed;
  };
  const Case cases[] = {
      {"menu", Mode::Menu, false, true, true, true, false, false, false},
      {"playing", Mode::Playing, true, true, false, false, true, false, false},
      {"name entry", Mode::NameEntry, true, false, false, false, false, true, false},
      // The commit returns to the menu in time for its page.
      {"commit", Mode::Commit, true, false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    std::remove(dir.native(file::kHighScores).c_str());
    enterMode(g, c.start);
    g.playerName = "ACE_";
    g.titleCode = 11;
    g.titleTimer = 100;
    headless::clearLog();
    runFrame(g);

    EXPECT_EQ(first(Kind::Quad, kShip) >= 0, c.ship);
    EXPECT_EQ(screen_text::at(0, 0, 9) == "KILOMETER", c.hud);
    EXPECT_EQ(at(first(Kind::Quad, kStar)).shade < 255, c.veiled);
    EXPECT_EQ(screen_text::at(90, 368, 12) == "* KELDORAX *", c.menuPage);
    EXPECT_EQ(screen_text::at(200, 272, 20) == "  DIE ERSTE ABWEHR  ", c.card);
    EXPECT_EQ(screen_text::at(100, 50, 9) == "NAME: ACE", c.nameLine);
    EXPECT_EQ(dir.exists(file::kHighScores) && dir.read(file::kHighScores).starts_with("ACE "),
              c.committed);
  }
}

TEST_F(FrameOrder, AnEndCardLeftFromTheLastGameEndsNothingInTheMenu) {
  g.titleCode = 61;
  g.titleTimer = 500;
  runFrame(g);
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(g.titleTimer, 500);
}

// Enter and a name key, released in one frame: the menu acts on Enter only
// in the menu, the name takes keys only in name entry, and Enter there
// commits within the same frame.
TEST_F(FrameLoop, KeysReachOnlyTheStepsOfTheirMode) {
  constexpr int kEnter = key::kEnter, kA = 30;
  struct Case {
    const char* mode;
    Mode start;
    int menuCode;
    const char* name;
    Mode after;
  };
  const Case cases[] = {
      {"menu", Mode::Menu, 11, "_", Mode::Menu},
      {"playing", Mode::Playing, 1, "_", Mode::Playing},
      {"name entry", Mode::NameEntry, 1, "A_", Mode::Menu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    blankLanes(g, 100);
    g.keyTable = {{kA, "A"}};
    enterMode(g, c.start);
    headless::queueInput({FrameInput{{kEnter, kA}}, FrameInput{}});
    runFrame(g);
    runFrame(g);
    EXPECT_EQ(g.menuCode, c.menuCode);
    EXPECT_EQ(g.playerName, c.name);
    EXPECT_EQ(g.mode, c.after);
  }
}

// The pointer on a row with the button down: outside the menu the rows stay
// as they are, but a click still lasts only its one frame.
TEST_F(FrameLoop, HoverRestsOutsideTheMenuButTheClickStillLastsOneFrame) {
  for (Mode m : {Mode::Playing, Mode::NameEntry}) {
    SCOPED_TRACE(static_cast<int>(m));
    SetUp();
    blankLanes(g, 100);
    enterMode(g, m);
    g.menuRowCount = 3;
    g.menuCode = 11;
    g.menuItem = 1;
    g.menuClicked = 1;
    g.cursorX = 500;
    g.cursorY = 315;
    headless::queueInput(FrameInput{{}, 0, 0, true});
    runFrame(g);
    EXPECT_EQ(g.menuClicked, 0);
    EXPECT_EQ(g.menuButtonLatch, 0);
    EXPECT_EQ(g.menuItem, 1);
    EXPECT_EQ(g.menuCode, 11);
  }
}

// Esc leaves a game with a save, from play and from the name entry of a
// game that has ended alike, and the menu shows in the same frame.
TEST_F(FrameLoop, EscLeavesAGameOrItsNameEntryWithASave) {
  for (Mode mode : {Mode::Playing, Mode::NameEntry}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetUp();
    std::remove(dir.native(file::kAutosave).c_str());
    blankLanes(g, 100);
    enterMode(g, mode);
    headless::queueInput(FrameInput{{key::kEscape}});
    runFrame(g);
    EXPECT_TRUE(dir.exists(file::kAutosave));
    EXPECT_EQ(g.mode, Mode::Menu);
  }
}

// Something of everything a draw step can show: stars and a nebula, every
// kind, intact and dying, friendly and hostile shots, sparks and popups, a
// protected ship with both orbits, a card in warp flight.
void fillEverything(GameState& g) {
  AddStar(g, sprite::kFirstStar, 900, 100, 30);
  AddStar(g, sprite::kNebula, 600, 300, 40);
  int y = 50;
  for (const KindRow& row : kKinds) {
    AddObject(g, row.kind, 32, 10, 500, y, 20, 180, 0, 2, 10, 255, 5);
    AddObject(g, row.kind, 32, 0, 700, y, 20, 180, 0, 2, 10, 240, 5);
    y += 30;
  }
  AddShot(g, sprite::kPlayerShots + 10, 300, 300, 12, 0, 0, 4, 10, 0);
  AddShot(g, sprite::kGunShot, 400, 200, 6, 180, 2, 4, 10, 1);
  AddParticle(g, sprite::kOrangeSparks, 10, 500, 500, 10, 30, 200);
  AddPopup(g, 7, 400, 400, 250);
  g.shield = 1;
  g.ringBomb = 1;
  g.invulnerability = 50;
  g.speed = 5.0f;
  g.titleCode = 11;
  g.titleTimer = 100;
}

// A plain picture behind every number a draw can name, so that nothing is
// left undrawn for want of it.
void makeEveryQuad() {
  for (int n = 0; n < 6000; ++n)
    if (!platform::hasSprite(n)) makeQuads({n});
}

// A change of looks must never change the game: no draw step takes from the
// game stream, whatever it has to draw.
TEST_F(FrameOrder, DrawStepsLeaveTheGameStreamAlone) {
  makeEveryQuad();
  fillEverything(g);
  const std::vector<std::string> table(kShownRanks, "ACE                 100       5    ");
  struct Step {
    const char* name;
    Mode mode;
    std::function<void(const GameState&)> draw;
  };
  const Step steps[] = {
      {"stars", Mode::Playing, drawStars},
      {"objects", Mode::Playing, drawObjects},
      {"shots", Mode::Playing, drawShots},
      {"ship", Mode::Playing, drawPlayer},
      {"heads-up display", Mode::Playing, drawHud},
      {"title cards", Mode::Playing, drawTitleCards},
      {"dimmer", Mode::Menu, drawMenuDimmer},
      {"menu", Mode::Menu, drawMenu},
      {"name entry", Mode::NameEntry, [&](const GameState& s) { drawNameEntry(s, table); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    enterMode(g, step.mode);
    headless::clearLog();
    const std::uint64_t before = platform::randomState();
    step.draw(g);
    EXPECT_FALSE(headless::log().empty()) << "drew nothing, proved nothing";
    EXPECT_EQ(platform::randomState(), before);
  }
}

// The frames of every mode and the intro, each with something of everything
// to draw.
struct DrawingRun {
  const char* name;
  std::function<void(GameState&)> run;
};
std::vector<DrawingRun> drawingRuns() {
  auto frameIn = [](Mode mode) {
    return [mode](GameState& g) {
      fillEverything(g);
      enterMode(g, mode);
      g.playerName = "ACE_";
      runFrame(g);
    };
  };
  return {
      {"menu", frameIn(Mode::Menu)},
      {"playing", frameIn(Mode::Playing)},
      {"name entry", frameIn(Mode::NameEntry)},
      {"commit", frameIn(Mode::Commit)},
      // Esc released in its second frame: the cloud has been drawn once.
      {"intro",
       [](GameState& g) {
         headless::queueInput({FrameInput{{key::kEscape}}, FrameInput{}});
         playIntro(g);
       }},
  };
}

// Whatever a frame draws, it draws inside the guard, the moving passes of
// sparks and popups too: a draw left outside could take from the game stream
// unseen.
TEST_F(FrameOrder, EveryPictureIsDrawnWithTheGameStreamGuarded) {
  for (const DrawingRun& c : drawingRuns()) {
    SCOPED_TRACE(c.name);
    SetUp();
    makeEveryQuad();
    int guarded = 0;
    std::vector<LogEntry> unguarded;
    headless::onDraw([&](const LogEntry& e) {
      if (DrawingOnly::active())
        ++guarded;
      else
        unguarded.push_back(e);
    });
    c.run(g);
    headless::onDraw(nullptr);
    EXPECT_GT(guarded, 0) << "drew nothing, proved nothing";
    EXPECT_TRUE(unguarded.empty())
        << unguarded.size()
        << " unguarded, the first: " << (unguarded.empty() ? 0 : unguarded[0].number);
  }
}

// The guard at work in the game's own frames: a game draw made in the middle
// of the drawing is reported on standard error and counted, and the game
// goes on. Each run in a child, so that its stray draws stay out of this
// program's count.
using FrameOrderDeathTest = FrameOrder;
TEST_F(FrameOrderDeathTest, AGameDrawMadeWhileDrawingIsCaught) {
  for (const DrawingRun& c : drawingRuns()) {
    SCOPED_TRACE(c.name);
    SetUp();
    makeEveryQuad();
    EXPECT_EXIT(
        {
          const int before = DrawingOnly::strayDraws();
          headless::onDraw([](const LogEntry&) { R(9); });
          c.run(g);
          std::exit(DrawingOnly::strayDraws() > before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "a draw step took from the game stream: use visualR");
  }
}

// The same seed plays the same game whatever the visual stream has been
// asked for, as a new twinkle somewhere would ask it.
TEST_F(FrameLoop, ExtraVisualDrawsLeaveTheGameAsItWas) {
  auto play = [this](int extraPerFrame) {
    SetUp();
    blankLanes(g, 200);
    g.levelLanes[1] = std::string(200, '1');
    g.levelLanes[2] = std::string(200, '0');
    g.levelLanes[3] = std::string(200, '0');  // nebulae to shimmer
    g.levelLanes[9] = std::string(200, '1');  // asteroids to hit and burst
    platform::seedRandom(4711);
    startPlaying(g);
    for (int frame = 0; frame < 240; ++frame) {
      for (int i = 0; i < extraPerFrame; ++i) platform::visualRandom(99);
      runFrame(g);
    }
    std::vector<std::pair<std::string, std::uint64_t>> parts;
    for (const platform::DigestPart& part : digestOf(g)) parts.emplace_back(part.name, part.hash);
    return parts;
  };
  const auto plain = play(0);
  EXPECT_EQ(play(3), plain);
}

// A quiet journey: star kind 1, no nebulae, no cards, no bonuses, no
// objects, so nothing ends the game while the kilometres are counted.
void quietLanes(GameState& g) {
  for (int lane = 1; lane <= 22; ++lane) g.levelLanes[lane] = std::string(600, ' ');
  g.levelLanes[1] = std::string(600, '1');
}

TEST_F(FrameLoop, KilometresCountOnlyWhilePlaying) {
  const struct {
    int framesPerKm;
    int framesAfterTheFirst;
    int km;
  } cases[] = {
      {100, 0, 21},  // the first playing frame moves on at once
      {100, 99, 21},  {100, 100, 22},
      {100, 250, 23}, {0, 0, 21},  // without a configuration: from -1 to 0 once, and never again
      {0, 300, 21},
  };
  for (const auto& c : cases) {
    SetUp();
    g.framesPerKm = c.framesPerKm;
    setInitialState(g);
    quietLanes(g);
    startPlaying(g);
    runFrame(g);
    for (int frame = 0; frame < c.framesAfterTheFirst; ++frame) runFrame(g);
    EXPECT_EQ(g.km, c.km) << c.framesPerKm << " frames per km, " << c.framesAfterTheFirst;
    EXPECT_EQ(g.mode, Mode::Playing);
  }
}

TEST_F(FrameLoop, TheMenuAndTheNameEntryHoldTheKilometre) {
  const struct {
    const char* mode;
    Mode start;
  } modes[] = {{"menu", Mode::Menu}, {"name entry", Mode::NameEntry}};
  for (const auto& m : modes) {
    SetUp();
    quietLanes(g);
    enterMode(g, m.start);
    for (int frame = 0; frame < 300; ++frame) runFrame(g);
    EXPECT_EQ(g.km, 20) << m.mode;
    EXPECT_EQ(g.kmFrame, 99) << m.mode;
  }
}

// The screenshot file as bytes, with the few header fields that matter.
struct Bmp {
  std::string bytes;
  std::uint32_t u32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
  }
  std::uint32_t u16(std::size_t at) const {
    return static_cast<unsigned char>(bytes.at(at)) |
           (static_cast<unsigned char>(bytes.at(at + 1)) << 8);
  }
  // 0xRRGGBB of screen pixel (x, y): rows stand bottom-up, pixels as B, G, R.
  std::uint32_t pixel(int x, int y) const {
    std::size_t at = u32(10) + static_cast<std::size_t>(767 - y) * 3072 + x * 3;
    return static_cast<unsigned char>(bytes.at(at + 2)) << 16 |
           static_cast<unsigned char>(bytes.at(at + 1)) << 8 |
           static_cast<unsigned char>(bytes.at(at));
  }
};

void expectFullScreen24BitBmp(const Bmp& bmp) {
  ASSERT_GE(bmp.bytes.size(), 54u);
  EXPECT_EQ(bmp.bytes.substr(0, 2), "BM");
  EXPECT_EQ(bmp.u32(2), bmp.bytes.size());
  EXPECT_EQ(bmp.u32(14), 40u);    // the plain info header
  EXPECT_EQ(bmp.u32(18), 1024u);  // width
  EXPECT_EQ(bmp.u32(22), 768u);   // height, positive: bottom-up
  EXPECT_EQ(bmp.u16(26), 1u);     // planes
  EXPECT_EQ(bmp.u16(28), 24u);    // bits per pixel
  EXPECT_EQ(bmp.u32(30), 0u);     // uncompressed
  EXPECT_EQ(bmp.bytes.size(), bmp.u32(10) + 1024u * 3u * 768u);
}

// F2 goes down in one frame and comes up in the next; the picture drawn in
// between is what the second frame saves.
void pressF2Around(GameState& g, std::uint32_t rgb) {
  headless::queueInput(FrameInput{{kF2}});
  runFrame(g);
  headless::makeSprite(900, 4, 4, rgb);
  platform::copySprite(900, 1000, 700);
  headless::queueInput(FrameInput{});
  runFrame(g);
}

TEST_F(FrameLoop, F2SavesThePreviousPictureAsBmpInEveryMode) {
  const struct {
    const char* mode;
    Mode start;
  } modes[] = {{"menu", Mode::Menu}, {"playing", Mode::Playing}, {"name entry", Mode::NameEntry}};
  for (const auto& m : modes) {
    SetUp();
    enterMode(g, m.start);
    std::remove(dir.native(file::kScreenshot).c_str());

    pressF2Around(g, 0xFF8000);

    ASSERT_TRUE(dir.exists(file::kScreenshot)) << m.mode;
    Bmp bmp{dir.read(file::kScreenshot)};
    expectFullScreen24BitBmp(bmp);
    EXPECT_EQ(bmp.pixel(1000, 700), 0xFF8000u) << m.mode;
    EXPECT_EQ(bmp.pixel(1003, 703), 0xFF8000u) << m.mode;
    EXPECT_EQ(bmp.pixel(999, 700), 0u) << m.mode;
    // And the new frame starts from black.
    EXPECT_EQ(headless::screenPixel(1000, 700), 0u) << m.mode;
  }
}

TEST_F(FrameLoop, HoldingF2WritesNothingUntilItComesUp) {
  headless::queueInput(std::vector<FrameInput>(10, FrameInput{{kF2}}));
  for (int frame = 0; frame < 10; ++frame) runFrame(g);
  EXPECT_FALSE(dir.exists(file::kScreenshot));
  headless::queueInput(FrameInput{});
  runFrame(g);
  EXPECT_TRUE(dir.exists(file::kScreenshot));
}

TEST_F(FrameLoop, ASecondF2OverwritesTheFirstScreenshot) {
  pressF2Around(g, 0xFF0000);
  EXPECT_EQ(Bmp{dir.read(file::kScreenshot)}.pixel(1001, 701), 0xFF0000u);
  for (int frame = 0; frame < 5; ++frame) runFrame(g);
  EXPECT_EQ(Bmp{dir.read(file::kScreenshot)}.pixel(1001, 701), 0xFF0000u) << "one press, one file";
  pressF2Around(g, 0x00FF00);
  Bmp second{dir.read(file::kScreenshot)};
  expectFullScreen24BitBmp(second);
  EXPECT_EQ(second.pixel(1001, 701), 0x00FF00u);
}

TEST_F(FrameLoop, AQuitRequestEndsTheLoopBeforeTheNextFrame) {
  runFrame(g);
  headless::requestQuit();
  int blink = g.blinkCounter;
  runFrameLoop(g);
  EXPECT_TRUE(g.quitRequested);
  EXPECT_EQ(headless::flips(), 1);
  EXPECT_EQ(g.blinkCounter, blink);
}

// Closing the window keeps a game as Esc would, in play or waiting for its
// name, but not the attract mode behind the menu.
TEST_F(FrameLoop, AClosedWindowSavesAGameAsEscWould) {
  struct Case {
    Mode mode;
    bool saved;
  };
  const Case cases[] = {{Mode::Menu, false}, {Mode::Playing, true}, {Mode::NameEntry, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SetUp();
    std::remove(dir.native(file::kAutosave).c_str());
    blankLanes(g, 100);
    enterMode(g, c.mode);
    runFrame(g);
    headless::requestQuit();
    runFrameLoop(g);
    EXPECT_EQ(dir.exists(file::kAutosave), c.saved);
  }
}

TEST_F(FrameLoop, TheLoopDoesNotStartAFrameOnceTheGameAskedToQuit) {
  g.quitRequested = true;  // as the quit row of the menu leaves it
  runFrameLoop(g);
  EXPECT_EQ(headless::flips(), 0);
}

}  // namespace

namespace {

using play_session::kDown;
using play_session::kEnter;
using play_session::kEsc;
using play_session::Session;

// "SPIELEN", then "NEUES SPIEL" or "WEITERSPIELEN".
void pickFromMainPage(Session& s, bool continueSaved) {
  s.press(kEnter);
  if (continueSaved) s.press(kDown);
  s.press(kEnter);
}

// A game shot down far into the journey, Esc over its name entry, then
// "WEITERSPIELEN": the ended game runs again where it stood, with the armour
// it had left, and the next shot anywhere ends it again. Its name was never
// entered.
TEST(FinishedGame, EscOverItsNameEntryKeepsItToContinue) {
  Session s{play_session::quietLevelScript()};
  s.frame();
  pickFromMainPage(s, false);
  ASSERT_EQ(s.g.mode, Mode::Playing);
  s.g.km = 150;
  s.g.points = 1234;
  s.g.weapon = 10;
  s.g.invulnerability = 0;
  AddShot(s.g, sprite::kGunShot, s.g.cursorX, s.g.cursorY, 0, 180, 0, 4, 10, 1);
  s.frame();
  ASSERT_EQ(s.g.mode, Mode::NameEntry) << "the hit took the last armour";
  const int armourLeft = s.g.weapon;
  const int kmReached = s.g.km;
  ASSERT_LT(armourLeft, 1);
  // A shot still in flight would end the continued game in its first frame.
  s.g.shotList.clear();

  s.frame(keys({kEsc}));
  EXPECT_EQ(s.g.mode, Mode::Menu);
  EXPECT_TRUE(s.dir().exists(file::kAutosave));
  EXPECT_EQ(s.dir().read(file::kHighScores), "") << "no name entered";
  s.frame();
  pickFromMainPage(s, true);
  EXPECT_EQ(s.g.mode, Mode::Playing);
  EXPECT_EQ(s.g.km, kmReached);
  EXPECT_EQ(s.g.points, 1234);
  EXPECT_EQ(s.g.weapon, armourLeft);

  AddShot(s.g, sprite::kGunShot, 10, 10, 0, 180, 0, 4, 10, 1);
  s.frame();
  EXPECT_EQ(s.g.mode, Mode::NameEntry) << "no armour: any shot ends it again";
}

}  // namespace
