// drawText against the headless copy log: where each glyph lands, which cell
// it is cut from, and which glyphs each style shows.
#include "assets/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/headless/headless.h"
#include "support/screen_text.h"

namespace {

// One logged copy: x and y are the glyph's top left corner on the screen, srcX and srcY that of
// its cell in the font sheet.
struct Glyph {
  int x, y, srcX, srcY;
};

class DrawText : public ::testing::Test {
 protected:
  void SetUp() override { screen_text::setUpTextScreen(g); }
  // Clearing the log first limits the result to this one call. Every copy is also checked to be a
  // whole 24 by 30 cell of the font sheet with the colour key on, even when it hangs over a screen
  // edge.
  std::vector<Glyph> draw(const std::string& text, int x, int y, TextStyle style) {
    headless::clearLog();
    drawText(g, text, x, y, style);
    std::vector<Glyph> out;
    for (const auto& e : headless::entries(headless::Kind::Copy)) {
      EXPECT_EQ(e.number, sprite::kFont);
      EXPECT_TRUE(e.keyed);
      EXPECT_EQ(e.w, 24);
      EXPECT_EQ(e.h, 30);
      out.push_back({e.x, e.y, e.srcX, e.srcY});
    }
    return out;
  }
  // The fixed y of 100 is well inside the screen, so a glyph missing from the result was left out
  // for its x, its character or its style.
  std::vector<int> xs(const std::string& text, int x, TextStyle style) {
    std::vector<int> out;
    for (const Glyph& gl : draw(text, x, 100, style)) out.push_back(gl.x);
    return out;
  }
  GameState g;
};

// Centred and blinking texts start at x minus half their width: six cells are 144 wide, so 512
// becomes 440. A left-aligned text starts at x itself.
TEST_F(DrawText, AlignmentPutsCellsWhereTheStylesSay) {
  struct Case {
    std::string text;
    int x;
    TextStyle style;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"ZURÜCK"_cp, 512, TextStyle::Centred, {440, 464, 488, 512, 536, 560}},
      {"ZURÜCK"_cp, 512, TextStyle::Left, {512, 536, 560, 584, 608, 632}},
      {"ZURÜCK"_cp, 512, TextStyle::Blinking, {440, 464, 488, 512, 536, 560}},
      {"ABC", 100, TextStyle::Centred, {64, 88, 112}},  // odd length: offset 36
      {"A", 0, TextStyle::Left, {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xs(c.text, c.x, c.style), c.expected)
        << c.text << " style " << static_cast<int>(c.style);
}

// The cell is the code minus 40, twenty to a row: "A" is 65, cell 25, column 5 of row 1, so (120,
// 30). The umlauts share the cells of "a", "b" and "c", and a space is still copied, from the cell
// of code 96.
TEST_F(DrawText, EachCharacterIsCutFromItsCell) {
  struct Case {
    std::string ch;
    int srcX, srcY;
  };
  const Case cases[] = {
      {"(", 0, 0},       {";", 456, 0},  {"<", 0, 30},   {"A", 120, 30},    {"O", 456, 30},
      {"P", 0, 60},      {"_", 360, 60}, {" ", 384, 60}, {"Ä"_cp, 408, 60}, {"Ö"_cp, 432, 60},
      {"Ü"_cp, 456, 60}, {"a", 408, 60}, {"b", 432, 60}, {"c", 456, 60},
  };
  for (const Case& c : cases) {
    const auto glyphs = draw(c.ch, 10, 20, TextStyle::Left);
    ASSERT_EQ(glyphs.size(), 1u) << c.ch;
    EXPECT_EQ(glyphs[0].srcX, c.srcX) << c.ch;
    EXPECT_EQ(glyphs[0].srcY, c.srcY) << c.ch;
    EXPECT_EQ(glyphs[0].y, 20);
  }
}

TEST_F(DrawText, CharactersWithoutACellDrawNothingButKeepTheirPlace) {
  // The literals are split because a hex escape takes every hex digit that follows, and "B" is
  // one. The expected 148 is 100 plus two cells, so the middle character still uses up its place.
  for (const std::string& text : {std::string("A#B"), "AßB"_cp,
                                  std::string("A\x01"
                                              "B"),
                                  std::string("A\xFF"
                                              "B")})
    EXPECT_EQ(xs(text, 100, TextStyle::Left), (std::vector<int>{100, 148}))
        << static_cast<int>(static_cast<unsigned char>(text[1]));
}

// Up to timer 249 the table shows one more glyph every third tick: 9 gives 3 and 249 gives 83.
// From 250 on, glyphs vanish from the front, with (500 - timer) / 3 + 1 left at most: 444 leaves
// 19 of 20, and 500 still leaves the last one.
TEST_F(DrawText, TypewriterStyleFollowsTheTitleTimer) {
  struct Case {
    int timer;
    int length;
    int x;           // 84 glyphs do not fit the screen: centred on 0 the last 42 show
    int firstShown;  // 1-based index of the first glyph drawn, 0 for none
    int count;
  };
  const Case cases[] = {
      {0, 10, 512, 0, 0},    {2, 10, 512, 0, 0},    {3, 10, 512, 1, 1},    {9, 10, 512, 1, 3},
      {249, 84, 0, 1, 83},   {249, 20, 512, 1, 20}, {250, 84, 0, 1, 84},   {250, 20, 512, 1, 20},
      {444, 20, 512, 2, 19}, {498, 20, 512, 20, 1}, {500, 20, 512, 20, 1},
  };
  for (const Case& c : cases) {
    g.titleTimer = c.timer;
    // The origin comes from the full length, not from the glyphs shown so far, so the text stays
    // put while it is typed. For 84 glyphs centred on 0 it is -1008.
    const int left = c.x - roundi(24.f * static_cast<float>(c.length) / 2.f);
    std::vector<int> expected;
    for (int i = c.firstShown; c.count > 0 && i < c.firstShown + c.count; ++i) {
      const int at = left + 24 * (i - 1);
      // Glyphs wholly off the screen are not logged, so the expectation drops them too: of 84
      // starting at -1008, number 42 lands on -24 and is left out, number 43 on 0 is kept.
      if (at > -24 && at < 1024) expected.push_back(at);
    }
    const std::string text(static_cast<size_t>(c.length), 'X');
    EXPECT_EQ(xs(text, c.x, TextStyle::TypedOut), expected)
        << "timer " << c.timer << " length " << c.length;
  }
}

TEST_F(DrawText, BlinkingStyleShowsInTheFirstHalfOfTheBlinkCycle) {
  // 24 and 25 sit on either side of the switch, so a limit wrong by one fails here.
  for (int counter : {0, 24, 25, 49}) {
    g.blinkCounter = counter;
    EXPECT_EQ(xs("MENU", 512, TextStyle::Blinking).size(), counter < 25 ? 4u : 0u) << counter;
  }
}

TEST_F(DrawText, UnknownStylesAndEmptyTextsDrawNothing) {
  for (int style : {0, 5, -1, 99})
    EXPECT_TRUE(draw("NEUES SPIEL", 512, 200, static_cast<TextStyle>(style)).empty()) << style;
  // At timer 100 a typed-out text would already be showing, so nothing drawn here is due to the
  // empty text and not to the timer.
  g.titleTimer = 100;
  for (TextStyle style :
       {TextStyle::Left, TextStyle::TypedOut, TextStyle::Blinking, TextStyle::Centred})
    EXPECT_TRUE(draw("", 512, 200, style).empty()) << static_cast<int>(style);
}

TEST_F(DrawText, GlyphsWhollyOffTheScreenAreSkipped) {
  // The six glyphs start at -100, -76, -52, -28, -4 and 20. The one at -28 ends left of the
  // screen, while the one at -4 still shows 20 of its columns.
  EXPECT_EQ(xs("ABCDEF", -100, TextStyle::Left), (std::vector<int>{-4, 20}));
  EXPECT_EQ(xs("ABC", 1000, TextStyle::Left), (std::vector<int>{1000}));
  EXPECT_TRUE(draw("ABC", 100, -30, TextStyle::Left).empty());
  // At -29 the last of the 30 rows is on the screen, at 767 the first one is.
  EXPECT_EQ(draw("ABC", 100, -29, TextStyle::Left).size(), 3u);
  EXPECT_TRUE(draw("ABC", 100, 768, TextStyle::Left).empty());
  EXPECT_EQ(draw("ABC", 100, 767, TextStyle::Left).size(), 3u);
}

TEST_F(DrawText, FarOffPositionsAndLongTextsStaySafe) {
  // Adding a cell width here, or taking half the text width off in the next call, leaves the range
  // of int; a position that wrapped round could land back on the screen.
  EXPECT_TRUE(draw("ABC", 2147483647, 0, TextStyle::Left).empty());
  EXPECT_TRUE(draw("ABC", -2147483647, 0, TextStyle::Centred).empty());
  const std::string longName(100000, 'W');
  EXPECT_EQ(draw(longName, 0, 0, TextStyle::Left).size(), 43u);  // 0, 24, ... 1008 on screen
}

TEST_F(DrawText, WithoutAFontSheetNothingIsDrawn) {
  // The reset comes after SetUp, so it takes away the font sheet that was prepared there.
  headless::reset();
  EXPECT_TRUE(draw("ZURÜCK"_cp, 512, 200, TextStyle::Centred).empty());
}

TEST_F(DrawText, KeyedCopiesLeaveTheBackgroundOfACellAlone) {
  // Black in the sheet is transparent: a glyph over a white cell corner.
  headless::makeSprite(sprite::kFont, 480, 90, 0);
  // The cell of "A" starts at (120, 30), so the dot is 3 across and 4 down in it and must appear
  // at (203, 304) for a glyph drawn at (200, 300).
  headless::setSpritePixel(sprite::kFont, 120 + 3, 30 + 4, 0x123456);  // a dot in the "A" cell
  drawText(g, "A", 200, 300, TextStyle::Left);
  EXPECT_EQ(headless::screenPixel(203, 304), 0x123456u);
  EXPECT_EQ(headless::screenPixel(200, 300), 0u);
}

}  // namespace
