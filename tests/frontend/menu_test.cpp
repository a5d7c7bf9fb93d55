/*
 * Drives the menu on the headless platform and checks both what its input steps do to the game
 * state and what its pages draw. MenuTest runs the input steps alone: queued input is polled, then
 * the click, hover and key steps act on g, and the tests read back the highlighted row, the menu
 * code and the clips played. MenuDrawTest adds the update and draw steps and reads the texts back
 * out of the headless log, cell by cell. The two halves meet in menuRowCount: drawing sets it,
 * while hovering and the arrow keys go by it, so the fixture sets it by hand for tests that draw
 * nothing.
 */
#include "frontend/menu.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "core/ids.h"
#include "core/level_layout.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/texts.h"
#include "in_english.h"
#include "support/play_state.h"
#include "support/screen_text.h"

namespace {

constexpr int kUp = key::kUp;
constexpr int kDown = key::kDown;
constexpr int kEnter = key::kEnter;

// A menu code holds the page in its tens and the row in its units: 1 to 4 are the main page, 11 to
// 13 the play page, 21 to 23 the options and 31 the help page. menuItem is the row alone, so the
// tests watch both to see that they move together.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    loadTestClips(dir, {clip::kClick});
    // Without a drawn page the count would not be set, and neither the pointer nor the arrow keys
    // would find a row to go to.
    g.menuRowCount = 4;
  }
  // One frame of the menu's input steps, as the frame loop runs them.
  void frame(const headless::FrameInput& in) {
    // The input must be queued before the poll, and the three menu steps then read that one polled
    // state. A page opened by a click is therefore already in menuCode when this returns.
    headless::queueInput(in);
    platform::pollInput();
    endMenuClick(g);
    hoverMenu(g);
    handleMenuKeys(g);
  }
  // The ship's movement step moves the pointer later in the frame; here it is
  // simply put where the next hover test finds it.
  void pointAt(int x, int y, bool left = false) {
    g.cursorX = x;
    g.cursorY = y;
    frame(buttons(left));
  }
  // A key pressed in one frame and let go in the next: it counts on release.
  void tap(int key) {
    frame(keys({key}));
    frame(keys({}));
  }
  // Counts whatever clips were played, not just the click, so an expected 0 means complete
  // silence.
  int clicks() const { return static_cast<int>(clipsPlayed().size()); }

  TempProgramDir dir;
  GameState g = menuState();
};

// A box spans x = 313..711 and 49 lines of y, from 191 to 239 for row 1, and the next row's box
// starts 100 further down. The cases sit on both sides of these edges: 239 is still row 1, 240 and
// 290 fall in the gap, and 291 is row 2.
TEST_F(MenuTest, RowBoxesCoverTheirRowsOnlyUpToTheRowCount) {
  struct Case {
    int x, y, rowCount, item;
  };
  // The last two cases point at places that would be rows 4 and 1, but with counts of 3 and 0
  // these rows do not exist and must not be found.
  for (Case c :
       {Case{313, 191, 4, 1}, Case{711, 239, 4, 1}, Case{312, 200, 4, 0}, Case{712, 200, 4, 0},
        Case{500, 240, 4, 0}, Case{500, 290, 4, 0}, Case{500, 291, 4, 2}, Case{500, 439, 4, 3},
        Case{500, 539, 4, 4}, Case{500, 500, 3, 0}, Case{500, 200, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " of " << c.rowCount);
    g = menuState();
    g.menuItem = 9;  // no row: tells "not hovered" apart from row 1
    g.menuRowCount = c.rowCount;
    g.cursorX = c.x;
    g.cursorY = c.y;
    frame(pointer(0, 0));
    EXPECT_EQ(g.menuItem, c.item == 0 ? 9 : c.item);
  }
}

// Hovering row 3 of the options page turns code 21 into 23: the units follow the pointer and the
// tens stay. A sound is due when the row changes, so moving from (500, 415) to (520, 420) inside
// the same box adds none.
TEST_F(MenuTest, HoverKeepsThePageAndClicksOncePerChangeOfRow) {
  g.menuCode = menu::kDifficulty;
  g.menuRowCount = 3;
  pointAt(500, 415);
  EXPECT_EQ(g.menuItem, 3);
  EXPECT_EQ(g.menuCode, menu::kOptionsBack);
  EXPECT_EQ(clicks(), 1);
  pointAt(520, 420);
  pointAt(600, 100);  // off every row: the highlight stays
  EXPECT_EQ(g.menuItem, 3);
  EXPECT_EQ(clicks(), 1);
  pointAt(500, 215);
  EXPECT_EQ(g.menuCode, menu::kDifficulty);
  EXPECT_EQ(clicks(), 2);
}

// A press that misses the rows leaves menuButtonLatch at 0. The button thus still counts as newly
// pressed when the pointer reaches row 1, and the play page opens in that same frame.
TEST_F(MenuTest, PressBesideTheRowsThenSlidingOntoOneIsAClick) {
  pointAt(100, 100, true);
  EXPECT_EQ(g.menuClicked, 0);
  EXPECT_EQ(g.menuButtonLatch, 0);
  pointAt(500, 215, true);  // still holding
  EXPECT_EQ(g.menuCode, menu::kNewGame) << "the click opened the play page";
}

// The first press opens the play page and sets the latch. With the button still down the pointer
// then reaches row 3, which is highlighted but not clicked; otherwise one long press would run on
// through the pages. Letting go clears the latch, and the next press on that row leads back to the
// main page.
TEST_F(MenuTest, HoldingTheButtonDoesNotRepeatEvenAcrossPages) {
  pointAt(500, 215, true);
  EXPECT_EQ(g.menuCode, menu::kNewGame);
  pointAt(500, 415, true);  // "ZURÜCK" under the held button
  EXPECT_EQ(g.menuCode, menu::kPlayBack);
  EXPECT_EQ(g.menuClicked, 0);
  pointAt(500, 415, false);
  EXPECT_EQ(g.menuButtonLatch, 0);
  pointAt(500, 415, true);
  EXPECT_EQ(g.menuCode, menu::kPlay) << "a fresh press clicks again";
}

TEST_F(MenuTest, ArrowKeysMoveWithinThePageAndStopSilentlyAtItsEnds) {
  tap(kUp);
  EXPECT_EQ(g.menuItem, 1);
  EXPECT_EQ(clicks(), 0) << "up on the first row is silent";
  // Five steps down from row 1 of four: three of them move and sound, and the last two stop at row
  // 4 in silence, hence 3 clicks.
  for (int i = 0; i < 5; ++i) tap(kDown);
  EXPECT_EQ(g.menuItem, 4);
  EXPECT_EQ(g.menuCode, menu::kQuit);
  EXPECT_EQ(clicks(), 3);
  tap(kUp);
  EXPECT_EQ(g.menuCode, menu::kHelp);

  // The key goes down here but is not let go, so the row must still be 3.
  frame(keys({kDown}));
  EXPECT_EQ(g.menuItem, 3) << "a key counts when it is let go";

  g = menuState();
  g.menuRowCount = 0;  // before the first page is drawn
  tap(kDown);
  EXPECT_EQ(g.menuItem, 1);
}

// Enter acts on menuCode: the first three rows of the main page open a page at its first row, and
// the back rows 13, 23 and 31 return to code 1. Codes 21 and 22 change a setting and stay where
// they are.
TEST_F(MenuTest, RowActionsLeadToTheirPages) {
  struct Case {
    int code, item;
    int codeAfter, itemAfter;
  };
  for (Case c : {Case{1, 1, 11, 1}, Case{2, 2, 21, 1}, Case{3, 3, 31, 1}, Case{13, 3, 1, 1},
                 Case{23, 3, 1, 1}, Case{31, 1, 1, 1}, Case{21, 1, 21, 1}, Case{22, 2, 22, 2}}) {
    SCOPED_TRACE(c.code);
    // A fresh state keeps one case from leaking into the next, but it also drops the row count set
    // by SetUp, which is why that is set again.
    g = menuState();
    g.menuRowCount = 4;
    g.menuCode = c.code;
    g.menuItem = c.item;
    headless::clearLog();
    tap(kEnter);
    EXPECT_EQ(g.menuCode, c.codeAfter);
    EXPECT_EQ(g.menuItem, c.itemAfter);
    EXPECT_EQ(clipsPlayed(), std::vector<int>{clip::kClick});
    EXPECT_FALSE(g.quitRequested);
  }
}

// The setting goes round from hard (14) to easy (30), medium (20) and back to hard, so a smaller
// number is a harder game. A value that is none of the three, such as 17, goes to 14, which brings
// it back into the round.
TEST_F(MenuTest, DifficultyStepsHardEasyMediumAndAnyOtherValueToHard) {
  struct Case {
    int before, after;
  };
  for (Case c : {Case{14, 30}, Case{30, 20}, Case{20, 14}, Case{0, 14}, Case{17, 14}}) {
    g.menuCode = menu::kDifficulty;
    g.actionOdds = c.before;
    tap(kEnter);
    EXPECT_EQ(g.actionOdds, c.after) << c.before;
  }
}

TEST_F(MenuTest, StartLevelStepsToFiveThenOneAndTheWeaponFollows) {
  struct Case {
    int before, after;
  };
  // Values outside 1..5 only come from a hand-edited configuration; they go
  // back to level 1 rather than count on past the start table.
  for (Case c : {Case{1, 2}, Case{4, 5}, Case{5, 1}, Case{0, 1}, Case{9, 1}, Case{-4, 1},
                 Case{INT_MAX, 1}}) {
    // Just the code is set, while menuItem stays at row 1. The start level still steps, so the
    // action follows menuCode and not the highlighted row.
    g.menuCode = menu::kStartLevel;
    g.startLevel = c.before;
    // The weapon becomes level * 20, which is 100 at the most, so 150 cannot be mistaken for a
    // result. Stepping from level 4 gives level 5 and weapon 100.
    g.weapon = 150;
    tap(kEnter);
    EXPECT_EQ(g.startLevel, c.after) << c.before;
    EXPECT_EQ(g.weapon, c.after * 20) << c.before;
  }
}

// The quit row just sets quitRequested; ending is left to the loop that reads it.
TEST_F(MenuTest, QuitRowAsksTheLoopToEndWithoutASound) {
  g.menuCode = menu::kQuit;
  g.menuItem = 4;
  tap(kEnter);
  EXPECT_TRUE(g.quitRequested);
  EXPECT_EQ(clicks(), 0);
}

// One entry is put into each of five lists beforehand. Starting a game empties stars, objects,
// shots and particles but keeps the popup, so the popup count of 1 is as much a part of the rule
// as the empty lists.
TEST_F(MenuTest, NewGameStartsAtTheChosenLevelOnClearedLists) {
  struct Case {
    int startLevel, km;
  };
  // Start levels 0 and 6 lie outside the start table and begin at kilometre 20, as level 1 does.
  for (Case c : {Case{1, 20}, Case{3, 194}, Case{5, 413}, Case{0, 20}, Case{6, 20}}) {
    SCOPED_TRACE(c.startLevel);
    g = menuState();
    g.menuRowCount = 3;
    g.menuCode = menu::kNewGame;
    g.startLevel = c.startLevel;
    AddStar(g, sprite::kFirstStar, 10, 10, 30);
    AddObject(g, kind::kAsteroid, 40, 6, 100, 100, 10, 180, 0, 0, 0, 255, 2);
    AddShot(g, assets::fireStrip(2), 10, 10, 12, 0, 0, 5, 2, 0);
    AddParticle(g, sprite::kMenuSparkle, 3, 10, 10, 0, 0, 200);
    AddPopup(g, 4, 10, 10, 250);
    tap(kEnter);
    EXPECT_EQ(g.mode, Mode::Playing);
    EXPECT_EQ(g.km, c.km);
    EXPECT_EQ(g.kmFrame, 99) << "left for the first frame to advance";
    EXPECT_TRUE(g.starList.empty());
    EXPECT_TRUE(g.objectList.empty());
    EXPECT_TRUE(g.shotList.empty());
    EXPECT_TRUE(g.particleList.empty());
    EXPECT_EQ(g.popupList.count(), 1u);
    EXPECT_EQ(g.menuCode, menu::kNewGame);
  }
}

// No autosave is written into the temporary directory, so there is nothing to load. The game must
// still start, at kilometre 20 and without the asteroid left over from before.
TEST_F(MenuTest, ContinueWithoutASaveStartsFromTheLastReset) {
  g.menuCode = menu::kContinue;
  g.menuItem = 2;
  AddObject(g, kind::kAsteroid, 40, 6, 100, 100, 10, 180, 0, 0, 0, 255, 2);
  tap(kEnter);
  EXPECT_EQ(g.mode, Mode::Playing);
  EXPECT_EQ(g.km, 20);
  EXPECT_TRUE(g.objectList.empty());
  EXPECT_EQ(clicks(), 1);
}

// --- Drawing.

class MenuDrawTest : public MenuTest {
 protected:
  // The base set-up has to come first: it resets the headless platform on which the font sheet and
  // the two quads are then made.
  void SetUp() override {
    MenuTest::SetUp();
    screen_text::makeFontSheet();
    makeTestQuads({sprite::kBlack, sprite::kPointer});
  }
  // The text centred on x = 512 at y, with one empty cell checked either side.
  static std::string centredAt(int y, std::size_t length) {
    // A cell is 24 wide, so a text of n cells centred on 512 starts at 512 - 12 * n, and one more
    // cell is read before it and after it. "SPIELEN" has 7 cells: reading starts at 404 and gives
    // 9 cells, "~SPIELEN~". The length is in bytes, which equals cells because the _cp texts hold
    // one byte per character.
    int n = static_cast<int>(length);
    return screen_text::at(y, 512 - 12 * n - 24, n + 2);
  }
  // An empty cell reads as '~', so the frame proves that the text is not longer than expected on
  // either side.
  static std::string framed(const std::string& text) { return "~" + text + "~"; }
  // The menu's two steps as the frame runs them.
  void showMenu() {
    updateMenu(g);
    drawMenu(g);
  }
  void expectRows(const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      int y = 200 + 100 * static_cast<int>(r);
      EXPECT_EQ(centredAt(y, rows[r].size()), framed(rows[r])) << "row " << r + 1;
    }
  }
};

TEST_F(MenuDrawTest, EveryPageShowsItsHeadingRuleAndRows) {
  struct Case {
    int menuCode;
    std::string heading;
    std::size_t rule;
    std::vector<std::string> rows;
  };
  // The options row expects the medium grade because menuState() starts with it and no case
  // changes it.
  const std::vector<Case> cases{
      {1, "* KELDORAX *", 22, {"SPIELEN", "OPTIONEN", "HILFE", "BEENDEN"}},
      {12, "* SPIELEN *", 14, {"NEUES SPIEL", "WEITERSPIELEN", "ZURÜCK"_cp}},
      {23, "* OPTIONEN *", 14, {"STUFE MITTEL", "STARTLEVEL 3", "ZURÜCK"_cp}},
      {31, "* HILFE *", 11, {"ZURÜCK"_cp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuCode);
    headless::clearLog();
    g.menuCode = c.menuCode;
    g.startLevel = 3;
    showMenu();
    EXPECT_EQ(centredAt(90, c.heading.size()), framed(c.heading));
    EXPECT_EQ(centredAt(100, c.rule), framed(std::string(c.rule, '_')));
    expectRows(c.rows);
    EXPECT_EQ(g.menuRowCount, static_cast<int>(c.rows.size()));
    if (c.menuCode / 10 != 3) {  // the help lines start below the help page's row
      EXPECT_EQ(centredAt(200 + 100 * static_cast<int>(c.rows.size()), 14), std::string(16, '~'))
          << "nothing below the last row";
    }
  }
}

// 21 belongs to no grade, so the row has no text. For an empty text centredAt reads just the two
// cells that meet at x = 512, and both must be empty.
TEST_F(MenuDrawTest, DifficultyRowNamesTheGradeOrStaysEmpty) {
  struct Case {
    int odds;
    std::string text;
  };
  for (const Case& c : {Case{30, "STUFE EINFACH"}, Case{20, "STUFE MITTEL"},
                        Case{14, "STUFE SCHWER"}, Case{21, ""}}) {
    headless::clearLog();
    g.menuCode = menu::kDifficulty;
    g.actionOdds = c.odds;
    showMenu();
    EXPECT_EQ(centredAt(200, c.text.size()), framed(c.text)) << c.odds;
  }
}

// The lines start at x = 100 and follow at steps of 50, from y = 300 to y = 650. One cell more
// than the text is read, so a line that runs on is noticed.
TEST_F(MenuDrawTest, HelpPageAddsItsEightLinesLeftAligned) {
  g.menuCode = menu::kHelpBack;
  showMenu();
  const std::vector<std::string> lines{"MIT DER MAUS WIRD GEFLOGEN",
                                       "UND GESCHOSSEN.",
                                       "ALLES IST FEINDLICH AUSSER",
                                       "BUCHSTABEN IN KREISEN,",
                                       "DIE BITTE EINSAMMELN",
                                       "AM ANFANG IST ES ETWAS LAHM",
                                       "SPÄTER WIRD ES ABER RICHTIG SCHWER."_cp,
                                       "VIEL GLÜCK"_cp};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int y = 300 + 50 * static_cast<int>(i);
    EXPECT_EQ(screen_text::at(y, 100, static_cast<int>(lines[i].size()) + 1), lines[i] + "~");
  }
}

// The version text is 22 cells centred on x = 750, so it starts at 486. Its 15 blanks take 360,
// which puts the "V" at 846 and the end of the text at 1014, just inside the 1024 of the screen.
TEST_F(MenuDrawTest, VersionAndCreditFitOnTheScreenOnEveryPage) {
  for (int code : {1, 11, 21, 31}) {
    SCOPED_TRACE(code);
    headless::clearLog();
    g.menuCode = code;
    showMenu();
    // Fifteen leading blanks are drawn as blank cells and move "V. 1.28" right.
    EXPECT_EQ(screen_text::at(660, 750 - 12 * 22, 22), std::string(15, ' ') + "V. 1.28");
    // The credit is checked glyph by glyph for its place and not for its wording. 22 cells is the
    // limit for a line centred on 750: it ends at 1014, while 23 cells would end at 1026.
    int creditGlyphs = 0;
    for (const headless::LogEntry& e : headless::log()) {
      if (!screen_text::isGlyph(e) || e.y != 700) continue;
      ++creditGlyphs;
      EXPECT_GE(e.x, 0);
      EXPECT_LE(e.x + 24, 1024);
      EXPECT_NE(screen_text::glyphCharacter(e), '~');
    }
    EXPECT_GT(creditGlyphs, 0);
    EXPECT_LE(creditGlyphs, 22);
  }
}

TEST_F(MenuDrawTest, InEnglishEveryPageShowsItsOwnTexts) {
  InEnglish english;
  struct Case {
    int menuCode;
    int actionOdds;
    std::string heading;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases{
      {1, 20, "* KELDORAX *", {"PLAY", "OPTIONS", "HELP", "QUIT"}},
      {12, 20, "* PLAY *", {"NEW GAME", "CONTINUE", "BACK"}},
      {23, 20, "* OPTIONS *", {"SKILL MEDIUM", "START LEVEL 3", "BACK"}},
      {21, 14, "* OPTIONS *", {"SKILL HARD", "START LEVEL 3", "BACK"}},
      {21, 30, "* OPTIONS *", {"SKILL EASY", "START LEVEL 3", "BACK"}},
      {31, 20, "* HELP *", {"BACK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuCode);
    headless::clearLog();
    g.menuCode = c.menuCode;
    g.actionOdds = c.actionOdds;
    g.startLevel = 3;
    showMenu();
    EXPECT_EQ(centredAt(90, c.heading.size()), framed(c.heading));
    expectRows(c.rows);
    EXPECT_EQ(g.menuRowCount, static_cast<int>(c.rows.size()));
    // 21 cells centred on 750 start at 498 and end at 1002.
    const std::string credit = "BY TEAM KELDORAX 2026";
    EXPECT_EQ(screen_text::at(700, 750 - 12 * static_cast<int>(credit.size()), 21), credit);
  }
}

TEST_F(MenuDrawTest, InEnglishTheHelpPageExplainsTheGame) {
  InEnglish english;
  g.menuCode = menu::kHelpBack;
  showMenu();
  const std::vector<std::string> lines{
      "THE MOUSE FLIES THE SHIP",       "AND FIRES ITS GUNS.",
      "EVERYTHING IS HOSTILE BUT",      "LETTERS IN CIRCLES,",
      "PLEASE COLLECT THOSE",           "AT FIRST IT IS A LITTLE SLOW",
      "BUT LATER IT GETS REALLY HARD.", "GOOD LUCK"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int y = 300 + 50 * static_cast<int>(i);
    EXPECT_EQ(screen_text::at(y, 100, static_cast<int>(lines[i].size()) + 1), lines[i] + "~");
  }
}

// A row is reached by the pointer inside x = 313..711; a row wider than that
// would stick out of its own highlight. Nothing may leave the screen.
TEST_F(MenuDrawTest, EveryTextStaysInsideItsRowBoxAndTheScreenInBothLanguages) {
  for (Language l : {Language::German, Language::English}) {
    setLanguage(l);
    for (int code : {1, 11, 21, 31}) {
      // The grade is part of a row's text, so each one gives that row another width.
      for (const Difficulty& d : kDifficulties) {
        SCOPED_TRACE(std::to_string(code) + " " + text(d.row));
        headless::clearLog();
        g.menuCode = code;
        g.actionOdds = d.actionOdds;
        g.startLevel = 5;
        showMenu();
        for (const headless::LogEntry& e : headless::log()) {
          if (!screen_text::isGlyph(e)) continue;
          EXPECT_GE(e.x, 0);
          EXPECT_LE(e.x + screen_text::kCellW, 1024);
          // Rows stand at y = 200, 300 and so on up to the row count. The count keeps the help
          // lines out: on the help page it is 1, so the line at y = 300 is not taken for a row.
          const bool rowLine = e.y >= 200 && e.y < 200 + 100 * g.menuRowCount && e.y % 100 == 0;
          if (!rowLine) continue;
          // A centred row of 16 cells starts at 320 and fits; one of 17 would start at 308, left
          // of the box.
          EXPECT_GE(e.x, 313) << "row at y " << e.y;
          EXPECT_LE(e.x + screen_text::kCellW, 712) << "row at y " << e.y;
        }
      }
    }
  }
  // The language is held for the whole process and both were set by hand here, so German must be
  // put back for the tests that follow.
  setLanguage(Language::German);
}

// The pointer finds a row wherever its text stands: every corner of every
// cell of a drawn row lies in that row's box, on a page of four rows.
TEST_F(MenuDrawTest, EveryCellOfADrawnRowIsInsideThatRowsBox) {
  g.menuCode = 1;
  showMenu();
  std::vector<headless::LogEntry> cells;
  std::set<int> rowTops;  // the band between heading and footer holds the rows
  for (const headless::LogEntry& e : headless::log()) {
    // The band leaves out the heading at 90, its rule at 100, the version at 660 and the credit at
    // 700.
    if (!screen_text::isGlyph(e) || e.y < 150 || e.y > 600) continue;
    cells.push_back(e);
    rowTops.insert(e.y);
  }
  ASSERT_EQ(rowTops.size(), 4u);
  for (const headless::LogEntry& e : cells) {
    // The set is sorted, so the place of a y in it gives the row: with tops at 200, 300, 400 and
    // 500, a cell at y = 300 has index 1 and belongs to row 2.
    const int row = static_cast<int>(std::distance(rowTops.begin(), rowTops.find(e.y))) + 1;
    for (int dx : {0, screen_text::kCellW - 1})
      for (int dy : {0, screen_text::kCellH - 1}) {
        SCOPED_TRACE(testing::Message() << "row " << row << " at " << e.x + dx << "," << e.y + dy);
        // 9 is no row, so a corner that misses its box leaves 9 behind instead of the row found
        // for the corner before.
        g.menuItem = 9;
        pointAt(e.x + dx, e.y + dy);
        EXPECT_EQ(g.menuItem, row);
      }
  }
}

TEST_F(MenuDrawTest, SparklesRingTheHighlightedRow) {
  g.menuCode = menu::kHelp;
  g.menuItem = 3;
  g.spinAngle = 44;
  showMenu();

  ASSERT_EQ(g.particleList.count(), 24u);
  // The 24 sparkles go round these six angles four times, on an ellipse 200 wide and 40 high to
  // each side of (512, 415), the middle of row 3. The first one is at 44 + 120 = 164 degrees: -192
  // across and 11 down, so at (320, 426).
  const int offsets[6] = {120, 240, 360, 121, 241, 361};
  int i = 0;
  for (const Particle& p : g.particleList) {
    float rad = static_cast<float>(44 + offsets[i % 6]) * g.degToRad;
    EXPECT_EQ(p.sprite, sprite::kMenuSparkle);
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(roundi(std::cos(rad) * 200.0f) + 512));
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(415 + roundi(std::sin(rad) * 40.0f)));
    EXPECT_GE(p.size, 3.0f);
    EXPECT_LE(p.size, 10.0f);
    EXPECT_GE(p.alpha, 150);
    EXPECT_LE(p.alpha, 250);
    EXPECT_FLOAT_EQ(p.velocity, 0.0f);
    ++i;
  }
}

TEST_F(MenuDrawTest, EachSparkleDrawsItsOpacityBeforeItsSize) {
  // Swapped draws give the same ranges, so only a replay of the seeded
  // stream tells them apart.
  platform::seedRandom(4242);
  showMenu();
  // Seeding again replays the stream from its start. The loop must draw in the order the menu
  // does, and an extra random draw before or between the sparkles would shift the stream and show
  // up here as well.
  platform::seedRandom(4242);
  ASSERT_EQ(g.particleList.count(), 24u);
  for (const Particle& p : g.particleList) {
    const int alpha = platform::random(100) + 150;
    const int size = platform::random(7) + 3;
    EXPECT_EQ(p.alpha, alpha);
    EXPECT_EQ(p.size, static_cast<float>(size));
  }
}

TEST_F(MenuDrawTest, HelpLinesOnlyOnTheHelpPage) {
  for (int code : {1, 11, 21, 31}) {
    SCOPED_TRACE(code);
    headless::clearLog();
    g.menuCode = code;
    showMenu();
    const bool help = code == 31;
    // These are the first and last help lines. Three cells from x = 100 end at 172, well left of
    // the centred rows that other pages have at y = 300.
    EXPECT_EQ(screen_text::at(300, 100, 3), help ? "MIT" : "~~~");
    EXPECT_EQ(screen_text::at(650, 100, 4), help ? "VIEL" : "~~~~");
  }
}

TEST_F(MenuDrawTest, PointerIsDrawnLastInABatchOfItsOwn) {
  g.cursorX = 321;
  g.cursorY = 123;
  showMenu();
  const auto& log = headless::log();
  // The lines below index back from the end, so a shorter log has to stop the test here.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3].kind, headless::Kind::BeginBatch);
  EXPECT_EQ(log[log.size() - 2].kind, headless::Kind::Quad);
  EXPECT_EQ(log[log.size() - 2].number, sprite::kPointer);
  EXPECT_EQ(log[log.size() - 2].x, 321);
  EXPECT_EQ(log[log.size() - 2].y, 123);
  EXPECT_EQ(log[log.size() - 2].opacity, 255);
  EXPECT_EQ(log.back().kind, headless::Kind::EndBatch);
}

// Under a black picture at opacity 128, 127 of every 255 of a colour shows:
// the background is drawn at that shade and the dimmer ends it.
TEST_F(MenuDrawTest, TheBackgroundIsDrawnAtHalfUnderTheDimmer) {
  // The colour is 200, 100, 10. Both kinds of drawing, a quad and a copied sprite, are done once
  // under the veil and once after the dimmer, since the shade has to reach both and has to end for
  // both. Each part is scaled and rounded: 200 * 127 / 255 = 99.6 gives 100, or 0x64.
  headless::makeSprite(1, 4, 4, 0xC8640A);
  veilMenuBackground(g);
  platform::drawQuad(sprite::kPointer, 10, 10, 255);
  platform::copySprite(1, 0, 0);
  drawMenuDimmer(g);
  platform::drawQuad(sprite::kPointer, 10, 10, 255);
  platform::copySprite(1, 0, 10);

  std::vector<headless::LogEntry> q = quadsDrawn(sprite::kPointer);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].shade, 127);
  EXPECT_EQ(q[1].shade, 255);
  EXPECT_EQ(headless::screenPixel(0, 0), 0x643205u) << "200, 100, 10 at 127/255";
  EXPECT_EQ(headless::screenPixel(0, 10), 0xC8640Au);
  EXPECT_TRUE(quadsDrawn(sprite::kBlack).empty()) << "no pass of its own over the whole picture";
}

}  // namespace
