/*
 * Draws the title cards and the warp notice for chosen codes, timers and speeds, and reads the
 * text back from the headless screen. titleCode picks the card and titleTimer says how far it has
 * typed itself in or out, while the notice depends on speed and blinkCounter, so the two can show
 * together or apart. Drawing leaves the game mode alone: the change to name entry after the last
 * card is a separate step, endJourneyAfterLastCard, which reads the same code and timer.
 */
#include "frontend/title_cards.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "in_english.h"
#include "platform/headless/headless.h"
#include "support/enter_mode.h"
#include "support/screen_text.h"

namespace {

// Card texts are 20 cells centred on x = 512.
constexpr int kCardLeft = 272;

// Heading and subtitle are written out with their padding to the full 20 cells, because blanks are
// drawn as glyphs too and the comparison is cell by cell.
struct Card {
  int code;
  std::string heading;
  std::string subtitle;
};

class TitleCards : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_text::setUpTextScreen(g);
    startPlaying(g);
    // At this speed there is no warp notice, whose glyphs would spoil the counts below.
    g.speed = 1.0f;
  }
  // A card with every glyph up.
  void showCard(int code) {
    g.titleCode = code;
    // From 60 to 443 a card stands complete, so 100 shows it whole.
    g.titleTimer = 100;
    headless::clearLog();
    drawTitleCards(g);
  }
  // Heading, rule and subtitle of the card, and nothing else.
  void expectCardShown(const Card& card) {
    SCOPED_TRACE(card.code);
    showCard(card.code);
    EXPECT_EQ(screen_text::at(200, kCardLeft, 20), card.heading);
    EXPECT_EQ(screen_text::at(215, kCardLeft, 20), std::string(20, '_'));
    EXPECT_EQ(screen_text::at(270, kCardLeft, 20), card.subtitle);
    // Three lines of 20 cells make 60, so a stray glyph elsewhere on the screen fails the check
    // even though no line would show it.
    EXPECT_EQ(screen_text::glyphCount(), 60);
  }
  GameState g;
};

TEST_F(TitleCards, EveryCardShowsItsHeadingRuleAndSubtitle) {
  // The spacing is part of the text: 21 and 22 share the same words in their headings but not the
  // same gaps. The end card's subtitle is 20 blanks, which are drawn and counted.
  const Card cards[] = {
      {11, "  DIE ERSTE ABWEHR  "_cp, "  ASTEROIDENGÜRTEL  "_cp},
      {12, "  DIE ERSTE ABWEHR  "_cp, "DIE  SEKUNDÄRFIGHTER"_cp},
      {13, "  DIE ERSTE ABWEHR  "_cp, " DIE  PRIMÄRFIGHTER "_cp},
      {14, "  DIE ERSTE ABWEHR  "_cp, " KLEINER SCHUTZWALL "_cp},
      {21, "  DIE ZWEITE ABWEHR "_cp, " DIE SCHARFSCHÜTZEN "_cp},
      {22, " DIE  ZWEITE ABWEHR "_cp, "    KUGELFIGHTER    "_cp},
      {23, " DIE  ZWEITE ABWEHR "_cp, " KLEINER SCHUTZWALL "_cp},
      {31, "    DIE GASWOLKE    "_cp, "    DAS VERSTECK    "_cp},
      {32, "    DIE GASWOLKE    "_cp, "    MAGNETMIENEN    "_cp},
      {33, "    DIE GASWOLKE    "_cp, "   DIE GASWÄCHTER   "_cp},
      {41, " AM  ANDROMEDANEBEL "_cp, " DIE  KÖNIGSFIGHTER "_cp},
      {42, " AM  ANDROMEDANEBEL "_cp, "   DIE AUSWEICHER   "_cp},
      {43, " AM  ANDROMEDANEBEL "_cp, "   DIE  STATIONEN   "_cp},
      {51, "   DIE DUNKELHEIT   "_cp, "    DIE PHANTOME    "_cp},
      {52, "   DIE DUNKELHEIT   "_cp, "   GROSSE  MIENEN   "_cp},
      {53, "   DIE DUNKELHEIT   "_cp, "     DIE ALIENS     "_cp},
      {61, "     E  N  D  E     "_cp, std::string(20, ' ')},
  };
  for (const Card& card : cards) expectCardShown(card);
}

TEST_F(TitleCards, CodesWithoutACardDrawNothing) {
  // These lie before, between and after the groups of cards, such as 15 just past 14. The values
  // 100 and -11 make sure that a code far outside the range finds no card either.
  for (int code : {0, 10, 15, 24, 34, 44, 54, 60, 62, 99, 100, -11}) {
    SCOPED_TRACE(code);
    showCard(code);
    EXPECT_EQ(screen_text::glyphCount(), 0);
    EXPECT_EQ(g.mode, Mode::Playing);
  }
}

TEST_F(TitleCards, TypeInAndOutTogetherOverFiveHundredFrames) {
  struct Step {
    int timer;
    std::string heading;  // '~' where no glyph shows
  };
  // A cell appears every 3 frames from the left: at 59 there are 59 / 3 = 19 and at 60 all 20.
  // From 444 on they go in the same order, (timer - 441) / 3 of them, so 1 is gone at 444 and 18
  // at 497. At 500 that makes 19, which leaves the last cell standing.
  const Step steps[] = {
      {1, std::string(20, '~')},     {2, std::string(20, '~')},     {3, " ~~~~~~~~~~~~~~~~~~~"},
      {59, "  DIE ERSTE ABWEHR ~"},  {60, "  DIE ERSTE ABWEHR  "},  {443, "  DIE ERSTE ABWEHR  "},
      {444, "~ DIE ERSTE ABWEHR  "}, {497, "~~~~~~~~~~~~~~~~~~  "}, {498, "~~~~~~~~~~~~~~~~~~~ "},
      {500, "~~~~~~~~~~~~~~~~~~~ "},
  };
  g.titleCode = 11;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.timer);
    g.titleTimer = step.timer;
    headless::clearLog();
    drawTitleCards(g);
    std::string heading = screen_text::at(200, kCardLeft, 20);
    EXPECT_EQ(heading, step.heading);
    // The rule and the subtitle show exactly the same cells.
    std::string rule = screen_text::at(215, kCardLeft, 20);
    std::string subtitle = screen_text::at(270, kCardLeft, 20);
    for (std::size_t i = 0; i < 20; ++i) {
      EXPECT_EQ(rule[i] == '~', heading[i] == '~') << "cell " << i;
      EXPECT_EQ(subtitle[i] == '~', heading[i] == '~') << "cell " << i;
    }
  }
}

TEST_F(TitleCards, WarpNoticeOnlyAboveThreeTimesSpeed) {
  struct Case {
    float speed;
    bool shown;
  };
  // The limit itself is still without a notice: 3.0 shows nothing and 3.1 does.
  for (Case c : {Case{1.0f, false}, Case{3.0f, false}, Case{3.1f, true}, Case{10.0f, true}}) {
    SCOPED_TRACE(c.speed);
    g.speed = c.speed;
    // Code 0 has no card, so whatever glyphs are counted belong to the notice.
    g.titleCode = 0;
    headless::clearLog();
    drawTitleCards(g);
    if (c.shown) {
      EXPECT_EQ(screen_text::at(384, 320, 16), ">>> WARPFLUG <<<");
      EXPECT_EQ(screen_text::at(424, 320, 16), "  BITTE WARTEN  ");
    } else {
      EXPECT_EQ(screen_text::glyphCount(), 0);
    }
  }
}

TEST_F(TitleCards, InEnglishCardsAndTheWarpNoticeReadInEnglish) {
  InEnglish english;
  const Card cards[] = {
      {11, " THE FIRST DEFENCE  ", "   ASTEROID BELT    "},
      {22, " THE  SECOND DEFENCE", "  SPHERE FIGHTERS   "},
      {41, "  ANDROMEDA NEBULA  ", " THE ROYAL FIGHTERS "},
      {61, "      E  N  D       ", std::string(20, ' ')},
  };
  for (const Card& card : cards) expectCardShown(card);
  g.speed = 5.0f;
  g.titleCode = 0;
  headless::clearLog();
  drawTitleCards(g);
  // The English text has 18 cells where the German has 16, so it starts at 296 instead of 320 to
  // stay centred on x = 512.
  EXPECT_EQ(screen_text::at(384, 512 - 12 * 18, 18), ">>> WARP SPEED <<<");
  EXPECT_EQ(screen_text::at(424, 320, 16), "  PLEASE WAIT   ");
}

// The notice shows for blink counts 0 to 24 and is hidden from 25 to 49. The card is drawn in both
// halves, so the blinking must not reach it.
TEST_F(TitleCards, WarpNoticeBlinksButTheCardStays) {
  struct Case {
    int blink;
    bool shown;
  };
  g.speed = 5.0f;
  for (Case c : {Case{0, true}, Case{24, true}, Case{25, false}, Case{49, false}}) {
    SCOPED_TRACE(c.blink);
    g.blinkCounter = c.blink;
    showCard(31);
    EXPECT_EQ(screen_text::at(384, 320, 16), c.shown ? ">>> WARPFLUG <<<" : std::string(16, '~'));
    EXPECT_EQ(screen_text::at(424, 320, 16), c.shown ? "  BITTE WARTEN  " : std::string(16, '~'));
    EXPECT_EQ(screen_text::at(200, kCardLeft, 20), "    DIE GASWOLKE    ");
  }
}

TEST_F(TitleCards, WarpNoticeAndCardShowTogether) {
  g.speed = 5.0f;
  // The card's lines end at y = 270 and the notice starts at 384, so neither covers the other.
  showCard(31);
  EXPECT_EQ(screen_text::at(200, kCardLeft, 20), "    DIE GASWOLKE    ");
  EXPECT_EQ(screen_text::at(384, 320, 16), ">>> WARPFLUG <<<");
}

TEST_F(TitleCards, OnlyTheLastFrameOfTheEndCardStartsNameEntry) {
  struct Case {
    int code;
    int timer;
    int phaseAfter;
  };
  // Code and timer must both match: 61 at 499 is one frame early, and 53 or 62 at 500 is the right
  // frame of the wrong code. A phaseAfter of 1 stands for name entry, 0 for still playing.
  const Case cases[] = {{61, 499, 0}, {61, 500, 1}, {61, 1, 0}, {53, 500, 0}, {62, 500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.timer);
    // The mode is put back for each case, as the second one leaves it in name entry.
    enterMode(g, Mode::Playing);
    g.titleCode = c.code;
    g.titleTimer = c.timer;
    endJourneyAfterLastCard(g);
    EXPECT_EQ(g.mode, c.phaseAfter == 1 ? Mode::NameEntry : Mode::Playing);
  }
}

}  // namespace
