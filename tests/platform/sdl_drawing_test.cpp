// The SDL backend's picture, read back from the render target: batches,
// rotation, colour key, blending, copies, grabs and saved files. Runs on
// SDL's dummy video driver with the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/file_names.h"
#include "core/ids.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "support/program_dir.h"

namespace {

// Colours are 0xRRGGBB without an alpha byte, so pixels read back are masked with 0xFFFFFF before
// an exact comparison. Black has two roles in the tests: it is what a cleared picture shows, and
// it is the key that keyed copies and quads leave out.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Writes a 24-bit BMP whose pixel (x, y) is pixel(x, y) as 0xRRGGBB.
template <class PixelAt>
void writePicture(const TempProgramDir& dir, const std::string& gameName, int w, int h,
                  PixelAt pixel) {
  // BGR24 holds blue, green, red in that byte order in memory, which is why the loop below writes
  // the lowest byte of the colour first. The ASSERT macros need a void function, and a failed one
  // leaves this helper but not the test that called it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, not by 3 * w, because SDL may pad a row: 7 pixels take 21 bytes
    // but can occupy 24.
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = pixel(x, y);
      row[3 * x] = c & 0xFF;
      row[3 * x + 1] = (c >> 8) & 0xFF;
      row[3 * x + 2] = (c >> 16) & 0xFF;
    }
  }
  ASSERT_EQ(SDL_SaveBMP(s, dir.native(gameName).c_str()), 0);
  SDL_FreeSurface(s);
}

void loadPicture(const TempProgramDir& dir, int n, int w, int h, auto pixel) {
  // The same file is overwritten for each picture. Tests load several sprites in a row this way,
  // so they rely on a sprite having taken its pixels by the time loadSprite returns.
  writePicture(dir, "BMP\\p.bmp", w, h, pixel);
  ASSERT_TRUE(platform::loadSprite(n, "BMP\\p.bmp"));
}

void loadFilled(const TempProgramDir& dir, int n, int w, int h, std::uint32_t rgb) {
  loadPicture(dir, n, w, h, [rgb](int, int) { return rgb; });
}

std::uint32_t rgbAt(int x, int y) {
  auto px = platform::sdl::readPicture(x, y, 1, 1);
  // A failed read gives a value with its top byte set, which cannot equal a masked 24-bit colour
  // in an EXPECT_EQ. near() looks at the low 24 bits, where it reads 0xADBEEF, a colour no test
  // expects.
  return px.empty() ? 0xDEADBEEF : px[0] & 0xFFFFFF;
}

// Gives the largest difference of the three channels, not their sum, and ignores alpha: 0x102030
// against 0x132031 gives 3. The channels are made signed before subtracting so that a darker first
// colour does not wrap round.
int channelDiff(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    worst = std::max(worst, d);
  }
  return worst;
}

::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
  // The tolerance is per channel and absorbs rounding in blending. Tests that copy pixels
  // unblended pass 0 to demand the exact colour.
  if (channelDiff(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "got 0x" << actual << ", expected 0x" << expected;
}

// Opens the screen once for the whole suite and shares it among the tests, while each test gets a
// new fixture object with its own directory. SetUp does not unload sprites or restore the window's
// size, so a test loads the sprites it draws and puts back the size and backend switches it
// changed.
class SdlDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The drivers have to be chosen before the platform calls below start SDL. The last argument,
    // 0, keeps a value already in the environment, so a run can be pointed at another driver from
    // outside.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The three steps stop at the first that fails. The result is kept in a static instead of
    // asserted here, so that SetUp can fail each test with SDL's error text.
    ready_ = platform::checkDisplay() && platform::checkQuads() && platform::openScreen(1024, 768);
  }
  static void TearDownTestSuite() { platform::releaseServices(); }

  void SetUp() override {
    ASSERT_TRUE(ready_) << SDL_GetError();
    // Some tests switch to quality 1, and the setting outlives them, so it is put back before each
    // test together with a fresh frame.
    platform::setQuadQuality(0);
    platform::clearScreen();
  }
  // A failed ASSERT returns from a test at once, possibly between beginBatch and endBatch. Closing
  // the batch here keeps it from running on into the next test.
  void TearDown() override { platform::endBatch(); }

  // An opaque square of one colour under whatever a test draws.
  void background(std::uint32_t rgb) {
    // Sprite 900 is set aside for this square. It covers pixels 0 to 63 both ways from the origin,
    // so tests that blend with it must draw inside that corner.
    loadFilled(dir_, 900, 64, 64, rgb);
    platform::copySprite(900, 0, 0);
  }

  TempProgramDir dir_;
  // Static because it is set before the first fixture object exists and read by all of them.
  static inline bool ready_ = false;
};

// One quad's full state, so that the same list can be drawn twice under different batching. The
// size serves as both width and height, the angle is in degrees and may exceed a full turn.
struct QuadDraw {
  int sprite, x, y, size, angle, opacity;
  platform::Blend blend;
};

// Draws the list either as one batch or with the batch closed after each quad. Everything else is
// the same in both modes, so a difference in the picture can come from batching alone.
void drawQuads(const std::vector<QuadDraw>& draws, bool breakAfterEach) {
  platform::beginBatch();
  for (const QuadDraw& d : draws) {
    platform::setBlend(d.blend);
    // The zoom has to come before the rotation, because zoomQuad clears a rotation set earlier.
    platform::zoomQuad(d.sprite, d.size, d.size);
    platform::rotateQuad(d.sprite, d.angle);
    platform::drawQuad(d.sprite, d.x, d.y, d.opacity);
    if (breakAfterEach) {
      platform::endBatch();
      platform::beginBatch();
    }
  }
  platform::endBatch();
}

TEST_F(SdlDrawing, BatchGivesThePictureOfOneDrawPerQuad) {
  // Two pictures with transparent holes, overlapping in call order, mixed
  // blend modes: the batch must keep draw order across sprites and modes.
  loadPicture(dir_, 10, 24, 24, [](int x, int y) {
    // Blocks of 6 x 6 texels, with each third diagonal of blocks black and therefore see-through.
    // The other blocks carry a gradient, so a wrong texture coordinate shows up as a wrong colour.
    return (x / 6 + y / 6) % 3 == 0 ? kBlack : static_cast<std::uint32_t>(x * 10 << 16 | y * 10);
  });
  loadPicture(dir_, 11, 16, 16, [](int x, int y) { return x < 4 ? kBlack : 0x20C040u + y; });
  platform::makeQuad(10);
  platform::makeQuad(11);
  std::vector<QuadDraw> draws;
  for (int i = 0; i < 60; ++i) {
    // The multipliers scatter the quads while keeping the run repeatable: x is 20 to 219, y 20 to
    // 169, size 16 to 48 and opacity 40 to 255. Nine of the sixty, i = 3, 10, 17 and so on, are
    // additive, which puts mode changes in the middle of the batch.
    draws.push_back({i % 2 == 0 ? 10 : 11, 20 + (i * 37) % 200, 20 + (i * 53) % 150,
                     16 + (i * 7) % 33, i * 29, 40 + (i * 41) % 216,
                     i % 7 == 3 ? platform::Blend::Additive : platform::Blend::Normal});
  }
  platform::setQuadQuality(1);

  drawQuads(draws, false);
  // The area holds all the quads even when turned. A 48 pixel square at 45 degrees reaches about
  // 10 pixels beyond its box, so the furthest corner is near 219 + 48 + 10 = 277 across and 169 +
  // 48 + 10 = 227 down.
  auto batched = platform::sdl::readPicture(0, 0, 280, 230);
  platform::clearScreen();
  drawQuads(draws, true);
  auto single = platform::sdl::readPicture(0, 0, 280, 230);

  ASSERT_EQ(batched.size(), single.size());
  int differing = 0;
  int drawn = 0;
  for (std::size_t i = 0; i < batched.size(); ++i) {
    // Counts what the one-by-one drawing covered. It is the base for the half percent allowed
    // below, and its own check keeps two empty pictures from passing as equal.
    if ((single[i] & 0xFFFFFF) != 0) ++drawn;
    if (channelDiff(batched[i], single[i]) > 3) ++differing;
  }
  EXPECT_GT(drawn, 5000);
  // Only rasterisation rounding at triangle edges may differ.
  EXPECT_LE(differing, drawn / 200) << differing << " of " << drawn << " pixels differ";
}

TEST_F(SdlDrawing, ConsecutiveQuadsStayInOneBatch) {
  loadFilled(dir_, 20, 8, 8, kRed);
  loadFilled(dir_, 21, 8, 8, kGreen);
  platform::makeQuad(20);
  platform::makeQuad(21);
  // A reference, so it follows the backend's counter, while before is a copy taken at one moment.
  // The differences below are therefore the draw calls made in between.
  auto& calls = platform::sdl::backend().geometryCalls;

  auto before = calls;
  platform::beginBatch();
  // The sprites alternate from quad to quad, which would take 50 calls if each had a texture of
  // its own. One call is possible because both lie in the atlas.
  for (int i = 0; i < 50; ++i) platform::drawQuad(20 + i % 2, i * 10, 0, 255);
  platform::endBatch();
  EXPECT_EQ(calls - before, 1u) << "different sprites of the atlas broke the batch";

  // The four runs are the normal quad, the additive quad, the keyed copy and the quad after it.
  // The last one cannot join the second, since the copy between them must keep its place in the
  // draw order.
  before = calls;
  platform::beginBatch();
  platform::drawQuad(20, 0, 0, 255);
  platform::setBlend(platform::Blend::Additive);
  platform::drawQuad(20, 0, 0, 255);
  platform::copySpriteKeyed(21, 0, 0);
  platform::drawQuad(20, 0, 0, 255);
  platform::endBatch();
  EXPECT_EQ(calls - before, 4u)
      << "a blend change and a 2D copy each end a run of quads; the copy is a run of its own";

  // A line of text: keyed copies in a row are one draw, until a quad.
  before = calls;
  // No batch is open here, so this also shows that draws outside beginBatch and endBatch are
  // gathered until something different is drawn or the picture is flipped.
  for (int i = 0; i < 20; ++i) platform::copySpriteKeyed(20 + i % 2, i * 10, 20);
  platform::drawQuad(20, 0, 40, 255);
  for (int i = 0; i < 5; ++i) platform::copySpriteKeyed(21, i * 10, 50);
  platform::flip();
  EXPECT_EQ(calls - before, 3u) << "keyed copies, the quad, the copies after it";
}

TEST_F(SdlDrawing, KeyedCopiesBlendNormallyInsideAnAdditiveBatch) {
  background(kRed);
  loadFilled(dir_, 22, 8, 8, kGreen);
  platform::makeQuad(22);
  platform::beginBatch();
  // The additive mode is set once and must hold for both quads, although the copy between them has
  // to be drawn normally. Green added to red gives 0xFFFF00; green covering red gives 0x00FF00.
  platform::setBlend(platform::Blend::Additive);
  platform::drawQuad(22, 20, 0, 255);
  platform::copySpriteKeyed(22, 0, 0);
  platform::drawQuad(22, 30, 0, 255);
  platform::endBatch();
  EXPECT_TRUE(near(rgbAt(4, 4), kGreen)) << "the copy covers, it does not add";
  EXPECT_TRUE(near(rgbAt(24, 4), kRed | kGreen)) << "the quads before and after it add";
  EXPECT_TRUE(near(rgbAt(34, 4), kRed | kGreen));
}

TEST_F(SdlDrawing, RotationTurnsTheTopOfThePictureTowardsTheAngle) {
  // Red top row: where the red ends up shows where "up" in the file points.
  loadPicture(dir_, 30, 8, 8, [](int, int y) { return y == 0 ? kRed : kGreen; });
  platform::makeQuad(30);
  // The picture's one red row becomes a strip 32 / 8 = 4 pixels thick in the zoomed box. The
  // sample points lie one pixel in from the box's sides, at 101 or 130, and so fall well inside
  // the strip or opposite it.
  struct Case {
    const char* name;
    bool rotate;
    int angle;
    int redX, redY;  // a pixel on the red side of the 32 x 32 box at (100, 100)
    int greenX, greenY;
  };
  // Angle 0 is not the same as no rotation: it turns the top of the picture to the right, and
  // growing angles go clockwise from there. The unrotated case therefore matches 270, and angles
  // below 0 or above 360 wrap round.
  const Case cases[] = {
      {"unrotated", false, 0, 116, 101, 116, 130},
      {"0 points right", true, 0, 130, 116, 101, 116},
      {"90 points down", true, 90, 116, 130, 116, 101},
      {"180 points left", true, 180, 101, 116, 130, 116},
      {"270 points up", true, 270, 116, 101, 116, 130},
      {"-90 points up", true, -90, 116, 101, 116, 130},
      {"450 is 90", true, 450, 116, 130, 116, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearScreen();
    // Besides setting the size, this drops the rotation left by the previous case.
    platform::zoomQuad(30, 32, 32);
    if (c.rotate) platform::rotateQuad(30, c.angle);
    platform::beginBatch();
    platform::drawQuad(30, 100, 100, 255);
    platform::endBatch();
    EXPECT_TRUE(near(rgbAt(c.redX, c.redY), kRed));
    EXPECT_TRUE(near(rgbAt(c.greenX, c.greenY), kGreen));
  }
}

TEST_F(SdlDrawing, ZoomClearsAnEarlierRotation) {
  loadPicture(dir_, 31, 8, 8, [](int, int y) { return y == 0 ? kRed : kGreen; });
  platform::makeQuad(31);
  // Had this rotation survived the zoom, the red row would be at the bottom, at (116, 130), where
  // green is expected.
  platform::rotateQuad(31, 90);
  platform::zoomQuad(31, 32, 32);
  platform::drawQuad(31, 100, 100, 255);
  EXPECT_TRUE(near(rgbAt(116, 101), kRed));
  EXPECT_TRUE(near(rgbAt(116, 130), kGreen));
}

TEST_F(SdlDrawing, BlackIsLeftOutOfKeyedCopiesAndQuadsButNotOpaqueCopies) {
  // White ring around a black centre, drawn over blue.
  loadPicture(dir_, 40, 8, 8,
              [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6 ? kBlack : kWhite; });
  platform::makeQuad(40);
  struct Case {
    const char* name;
    int how;  // 0 keyed copy, 1 quad, 2 opaque copy
    std::uint32_t centre;
  };
  const Case cases[] = {{"keyed copy", 0, kBlue}, {"quad", 1, kBlue}, {"opaque copy", 2, kBlack}};
  // The three ways of drawing use the same sprite at the same place, so the centre differs only by
  // whether black counts as see-through. Pixel (14, 14) is texel (4, 4) of the black centre, and
  // (10, 10) is a corner of the ring.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearScreen();
    background(kBlue);
    if (c.how == 0) platform::copySpriteKeyed(40, 10, 10);
    if (c.how == 1) platform::drawQuad(40, 10, 10, 255);
    if (c.how == 2) platform::copySprite(40, 10, 10);
    EXPECT_TRUE(near(rgbAt(14, 14), c.centre));
    EXPECT_TRUE(near(rgbAt(10, 10), kWhite));
  }
}

TEST_F(SdlDrawing, OpacityBlendsNormallyOrAdditively) {
  loadFilled(dir_, 50, 8, 8, 0x0080FF);
  platform::makeQuad(50);
  // Expected values follow from the sprite 0x0080FF over red 0x64. At opacity 128 the sprite gives
  // green 128 * 128 / 255 = 64 (0x40) and blue 128 (0x80). Normal blending keeps 100 * 127 / 255 =
  // 50 (0x32) of the red, additive keeps all of it (0x64).
  struct Case {
    const char* name;
    platform::Blend blend;
    int opacity;
    std::uint32_t expected;  // over a background of 0x640000
  };
  const Case cases[] = {
      {"normal, full", platform::Blend::Normal, 255, 0x0080FF},
      {"normal, half", platform::Blend::Normal, 128, 0x3240 << 8 | 0x80},
      {"additive, half", platform::Blend::Additive, 128, 0x6440 << 8 | 0x80},
      {"additive, full", platform::Blend::Additive, 255, 0x6480FF},
      {"only the low 8 bits count", platform::Blend::Normal, 256 + 128, 0x3240 << 8 | 0x80},
      {"256 is nothing", platform::Blend::Additive, 256, 0x640000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearScreen();
    background(0x640000);
    platform::beginBatch();
    platform::setBlend(c.blend);
    // The opacity goes in unmasked. For 256 + 128 the low byte is 128, which must look like plain
    // half opacity, and for 256 it is 0, which must leave the background alone.
    platform::drawQuad(50, 20, 20, c.opacity);
    platform::endBatch();
    EXPECT_TRUE(near(rgbAt(24, 24), c.expected));
  }
}

TEST_F(SdlDrawing, CopiesUseTheSourceRectangleAndClipAtTheEdges) {
  loadPicture(dir_, 60, 4, 4, [](int x, int y) { return 0x100000u * (x + 1) + 0x10u * (y + 1); });
  // The same formula as the loaded picture, giving each texel a colour of its own: texel (2, 3) is
  // 0x300040. No texel is black, so the keyed copy drops none of them.
  auto pixelOf = [](int x, int y) { return 0x100000u * (x + 1) + 0x10u * (y + 1); };

  // Screen pixel (0, 0) gets texel (0 + 2, 0 + 3). Two columns and one row remain visible, so the
  // pixels just beyond them must still be black.
  platform::copySpriteKeyed(60, -2, -3);  // only the bottom-right corner is on screen
  EXPECT_TRUE(near(rgbAt(0, 0), pixelOf(2, 3), 0));
  EXPECT_TRUE(near(rgbAt(1, 0), pixelOf(3, 3), 0));
  EXPECT_EQ(rgbAt(2, 0), kBlack);
  EXPECT_EQ(rgbAt(0, 1), kBlack);

  // The opposite corner: the copy starts two columns and one row before the end of the 1024 x 768
  // picture, so its texel (1, 0) lands on the last pixel.
  platform::copySprite(60, 1022, 767);
  EXPECT_TRUE(near(rgbAt(1023, 767), pixelOf(1, 0), 0));

  // From x = 1 a 4 texel wide sprite has 3 columns left, and from y = 2 it has 2 rows left. The
  // checks at 103 and 102 look just past that cut size.
  platform::setSourceRect(60, 1, 2, 10, 10);  // cut to the sprite: 3 x 2 from (1, 2)
  platform::copySprite(60, 100, 100);
  EXPECT_TRUE(near(rgbAt(100, 100), pixelOf(1, 2), 0));
  EXPECT_TRUE(near(rgbAt(102, 101), pixelOf(3, 3), 0));
  EXPECT_EQ(rgbAt(103, 100), kBlack);
  EXPECT_EQ(rgbAt(100, 102), kBlack);
}

TEST_F(SdlDrawing, LinearMagnificationHasNoDarkFringe) {
  // A red square inside black: magnified with filtering over white, every
  // edge pixel must be a mix of red and white, never darker than either.
  loadPicture(dir_, 70, 6, 6,
              [](int x, int y) { return x >= 1 && x < 5 && y >= 1 && y < 5 ? kRed : kBlack; });
  platform::makeQuad(70);
  platform::setQuadQuality(1);
  background(kWhite);
  // Ten times larger at (2, 2), so the quad ends at 61 and the whole of it, with a white margin,
  // lies in the 64 x 64 pixels read back.
  platform::zoomQuad(70, 60, 60);
  platform::drawQuad(70, 2, 2, 255);
  auto px = platform::sdl::readPicture(0, 0, 64, 64);
  ASSERT_EQ(px.size(), 64u * 64u);
  int darkest = 255;
  // Red and white both have a red channel of 255, so any mix of them has too. A lower value can
  // come only from the black around the square leaking into the filter; the limit of 252 leaves
  // room for rounding.
  for (std::uint32_t p : px) darkest = std::min(darkest, static_cast<int>((p >> 16) & 0xFF));
  EXPECT_GE(darkest, 252);
}

TEST_F(SdlDrawing, EdgeColoursSpreadIntoTransparentTexels) {
  // One opaque red texel in a 5 x 1 row: its colour spreads two texels,
  // alpha stays 0, the far end keeps no colour.
  std::uint32_t row[5] = {0, 0, 0xFFFF0000u, 0, 0};
  platform::sdl::spreadEdgeColours(row, 5, 1, 2);
  EXPECT_EQ(row[2], 0xFFFF0000u);
  EXPECT_EQ(row[1], 0x00FF0000u);
  EXPECT_EQ(row[0], 0x00FF0000u);

  // Between a red and a blue texel the gap takes their average.
  std::uint32_t mixed[3] = {0xFFFF0000u, 0, 0xFF0000FFu};
  platform::sdl::spreadEdgeColours(mixed, 3, 1, 1);
  // Red and blue each contribute 255 / 2, rounded down to 127 (0x7F). The alpha byte stays 0, so
  // the texel remains see-through.
  EXPECT_EQ(mixed[1], 0x007F007Fu);

  // With a reach of 2 from index 0 the colour gets to index 2 and stops; index 3 must be left as
  // it was.
  std::uint32_t far[6] = {0xFF00FF00u, 0, 0, 0, 0, 0};
  platform::sdl::spreadEdgeColours(far, 6, 1, 2);
  EXPECT_EQ(far[2], 0x0000FF00u);
  EXPECT_EQ(far[3], 0u);
}

TEST_F(SdlDrawing, FlipKeepsTheFinishedPictureForTheScreenshot) {
  loadFilled(dir_, 80, 4, 4, kGreen);
  platform::copySprite(80, 5, 5);
  platform::flip();
  // Read after the flip and before the next clear, which is the time a screenshot is taken. The
  // clear that starts the next frame then has to wipe the picture.
  EXPECT_EQ(rgbAt(6, 6), kGreen);
  platform::clearScreen();
  EXPECT_EQ(rgbAt(6, 6), kBlack);
}

TEST_F(SdlDrawing, GrabbedPictureSavesAsA24BitBmpAndLoadsBackPixelForPixel) {
  // An odd width so every row of the file carries padding.
  loadPicture(dir_, 90, 7, 3, [](int x, int y) { return 0x123456u * (x + 7 * y + 1) & 0xFFFFFF; });
  platform::copySprite(90, 0, 0);
  // The picture goes the whole way round: loaded, drawn, grabbed into the screenshot sprite,
  // saved, then loaded again as sprite 91 and drawn once more.
  platform::grabScreen(sprite::kScreenshot, 0, 0, 7, 3);
  ASSERT_EQ(platform::spriteWidth(sprite::kScreenshot), 7);
  ASSERT_TRUE(platform::saveSprite(sprite::kScreenshot, file::kScreenshot));

  std::ifstream in(dir_.native(file::kScreenshot), std::ios::binary);
  std::vector<unsigned char> saved((std::istreambuf_iterator<char>(in)), {});
  // A BMP begins with a 14 byte file header and a 40 byte info header. This must be an ASSERT,
  // since the reads below index into those 54 bytes.
  ASSERT_GE(saved.size(), 54u);
  // BMP numbers are little-endian. The top byte is widened to unsigned first, because shifting a
  // large byte by 24 would run into the sign bit of an int.
  auto u32 = [&](std::size_t at) {
    return saved[at] | saved[at + 1] << 8 | saved[at + 2] << 16 |
           static_cast<std::uint32_t>(saved[at + 3]) << 24;
  };
  EXPECT_EQ(saved[0], 'B');
  EXPECT_EQ(saved[1], 'M');
  EXPECT_EQ(u32(14), 40u) << "header size";
  EXPECT_EQ(u32(18), 7u);
  EXPECT_EQ(static_cast<std::int32_t>(u32(22)), 3) << "positive height: bottom-up";
  EXPECT_EQ(saved[28] | saved[29] << 8, 24) << "bits per pixel";
  EXPECT_EQ(u32(30), 0u) << "uncompressed";
  EXPECT_EQ(saved.size(), 54u + 3u * 24u) << "rows of 21 bytes padded to 24";

  ASSERT_TRUE(platform::loadSprite(91, file::kScreenshot));
  // Without the clear, the pixels drawn from sprite 90 would still be there and the check would
  // pass even if nothing had been loaded back.
  platform::clearScreen();
  platform::copySprite(91, 0, 0);
  auto back = platform::sdl::readPicture(0, 0, 7, 3);
  ASSERT_EQ(back.size(), 21u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      // The multiple outgrows 24 bits for the last pixels, so it is masked here in the same way as
      // when the picture was made.
      EXPECT_EQ(back[y * 7 + x] & 0xFFFFFF, 0x123456u * (x + 7 * y + 1) & 0xFFFFFF)
          << x << "," << y;
    }
  }
}

TEST_F(SdlDrawing, ScreenshotsDoNotFillTheAtlas) {
  // Every F2 grabs the whole picture again; none of it may land in the atlas
  // unless it is drawn.
  loadFilled(dir_, 95, 4, 4, kGreen);
  const auto& pages = platform::sdl::backend().pages;
  // A copy of the count, as pages itself is a reference to the live list. Forty full-size grabs
  // would need more pages if they were placed in the atlas.
  const std::size_t before = pages.size();
  for (int i = 0; i < 40; ++i)
    platform::grabScreen(sprite::kScreenshot, 0, 0, picture::kWidth, picture::kHeight);
  EXPECT_EQ(pages.size(), before);
  EXPECT_EQ(platform::spriteWidth(sprite::kScreenshot), picture::kWidth);
  EXPECT_EQ(platform::spriteHeight(sprite::kScreenshot), picture::kHeight);
}

TEST_F(SdlDrawing, CutSpriteIsCutToTheSourceAndDrawsAsAQuad) {
  loadPicture(dir_, 100, 6, 6, [](int x, int y) { return x >= 4 && y >= 4 ? kRed : kGreen; });
  // Ten by ten texels are asked for from (4, 4), but a 6 x 6 sprite has just 2 x 2 left there,
  // exactly its red corner. A cut that started too early would bring green texels in.
  platform::cutSprite(100, 101, 4, 4, 10, 10);
  ASSERT_TRUE(platform::hasSprite(101));
  EXPECT_EQ(platform::spriteWidth(101), 2);
  EXPECT_EQ(platform::spriteHeight(101), 2);
  platform::makeQuad(101);
  platform::zoomQuad(101, 8, 8);
  platform::drawQuad(101, 30, 30, 255);
  // The two samples are near opposite corners of the 8 x 8 quad, with tolerance 0, so a trace of
  // green from outside the cut would show.
  EXPECT_TRUE(near(rgbAt(31, 31), kRed, 0));
  EXPECT_TRUE(near(rgbAt(37, 37), kRed, 0));

  platform::cutSprite(555, 102, 0, 0, 4, 4);  // no such sprite: nothing happens
  EXPECT_FALSE(platform::hasSprite(102));
}

TEST_F(SdlDrawing, ASecondScreenshotReplacesTheFirstWhole) {
  loadFilled(dir_, 120, 9, 9, kRed);
  loadFilled(dir_, 121, 2, 2, kBlue);
  ASSERT_TRUE(platform::saveSprite(120, file::kScreenshot));
  ASSERT_TRUE(platform::saveSprite(121, file::kScreenshot));
  // The 9 x 9 file takes 54 + 9 * 28 = 306 bytes and the 2 x 2 file 54 + 2 * 8 = 70, since 6 bytes
  // of pixels are padded to 8. Writing over the old file without shortening it would leave 306.
  std::string saved = dir_.read(file::kScreenshot);
  EXPECT_EQ(saved.size(), 54u + 2u * 8u) << "nothing of the larger first file is left";
  ASSERT_TRUE(platform::loadSprite(122, file::kScreenshot));
  EXPECT_EQ(platform::spriteWidth(122), 2);
}

// The window at another size than the picture: the picture is drawn into it
// scaled, between black bars, while grabs still see the picture's own pixels.
TEST_F(SdlDrawing, AScaledWindowShowsThePictureBetweenBarsAndGrabsKeepItsOwnSize) {
  SDL_Window* window = platform::sdl::backend().window;
  // SDL applies a new size to the window itself only while it is not fullscreen, so that mode is
  // left first.
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, 1280, 1024);
  // The new size is picked up while polling events, and the clear then starts a frame laid out for
  // it. This order is kept wherever these tests resize the window.
  platform::pollInput();
  platform::clearScreen();
  loadPicture(dir_, 130, 40, 40, [](int x, int) { return x < 20 ? kRed : kGreen; });
  platform::copySprite(130, 100, 200);
  platform::makeQuad(130);
  platform::drawQuad(130, 1000, 700, 255);  // partly off the picture

  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> shown = platform::sdl::readWindow(&w, &h);
  // Reads the window's own pixels, bars included. A picture pixel (x, y) is found at (x * 5 / 4,
  // 32 + y * 5 / 4): the width allows 1280 / 1024 = 1.25, the height would allow more, and 1024 -
  // 768 * 1.25 = 64 rows are left for two bars.
  auto windowAt = [&](int x, int y) {
    return shown[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
  };
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 1024);
  // 1.25 times larger, 32 rows of bar above and below.
  EXPECT_EQ(windowAt(100 * 5 / 4 + 5, 32 + 200 * 5 / 4 + 5), kRed);
  EXPECT_EQ(windowAt(120 * 5 / 4 + 20, 32 + 200 * 5 / 4 + 20), kGreen);
  // The sprite begins at window column 125, so column 123 is just outside it and must be black.
  EXPECT_EQ(windowAt(100 * 5 / 4 - 2, 32 + 200 * 5 / 4 + 5), kBlack);
  EXPECT_TRUE(near(windowAt(1000 * 5 / 4 + 10, 32 + 700 * 5 / 4 + 10), kRed));
  int barPixels = 0;
  // The first and last rows of the two bars: the upper covers 0 to 31, the lower 992 to 1023.
  for (int y : {0, 31, 992, 1023}) {
    for (int x = 0; x < w; ++x) barPixels += windowAt(x, y) != kBlack;
  }
  EXPECT_EQ(barPixels, 0) << "the quad running off the picture must not reach the bars";

  platform::grabScreen(6544, 100, 200, 40, 40);
  auto grabbed = platform::sdl::readPicture(100, 200, 40, 40);
  ASSERT_EQ(grabbed.size(), 1600u);
  // Columns 19 and 20 are the last red and first green ones of the sprite. Finding the border
  // there shows that the grab was not stretched; at the window's scale it would be at column 25.
  EXPECT_EQ(grabbed[19] & 0xFFFFFF, kRed);
  EXPECT_EQ(grabbed[20] & 0xFFFFFF, kGreen);
  EXPECT_EQ(platform::spriteWidth(6544), 40);

  // The window belongs to the whole suite, and later tests count on it having the picture's size.
  SDL_SetWindowSize(window, 1024, 768);
  platform::pollInput();
  platform::clearScreen();
}

// Puts the window at w x h and starts a frame in it.
void resizeWindow(int w, int h) {
  SDL_Window* window = platform::sdl::backend().window;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, w, h);
  // Polling comes before clearing, so the frame that starts here already knows the new size.
  // Callers must set drawDirect beforehand, as the choice between canvas and window is made by the
  // time this returns.
  platform::pollInput();
  platform::clearScreen();
}

// Where the window is not the picture's size the frame is composed in the
// canvas and scaled into the window at the flip, unless direct drawing was
// asked for; either way the window and a grab show the same picture.
TEST_F(SdlDrawing, AFrameGoesThroughTheCanvasOnlyWhereTheWindowIsScaled) {
  struct Case {
    const char* name;
    int windowW, windowH;
    bool directAsked;
    bool composed;
  };
  const Case cases[] = {
      {"the picture's own size", 1024, 768, false, false},
      {"scaled", 1280, 1024, false, true},
      {"scaled, direct drawing asked", 1280, 1024, true, false},
      {"back at its own size after Alt+Enter", 1024, 768, false, false},
  };
  // A checker of 8 pixel cells with blue at the origin. A copy that is off by one pixel or
  // filtered spoils the cell borders and is counted below.
  loadPicture(dir_, 131, 64, 64, [](int x, int y) { return (x / 8 + y / 8) % 2 ? kRed : kBlue; });
  platform::makeQuad(131);
  platform::sdl::Backend& b = platform::sdl::backend();
  // The backend outlives the test, so its setting is remembered here and put back at the end.
  const bool direct = b.drawDirect;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.drawDirect = c.directAsked;
    resizeWindow(c.windowW, c.windowH);
    EXPECT_EQ(b.composing, c.composed);
    platform::copySprite(131, 300, 300);
    platform::beginBatch();
    platform::zoomQuad(131, 96, 96);
    platform::drawQuad(131, 500, 400, 255);
    platform::endBatch();
    // Covers the copied sprite and not the quad, because it is compared with the checker one to
    // one, with no tolerance.
    const std::vector<std::uint32_t> picture = platform::sdl::readPicture(300, 300, 64, 64);
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const std::uint32_t expected = (x / 8 + y / 8) % 2 ? kRed : kBlue;
        wrong += (picture[static_cast<std::size_t>(y) * 64 + x] & 0xFFFFFF) != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << "a grab sees the picture pixel for pixel";
    int w = 0;
    int h = 0;
    const std::vector<std::uint32_t> window = platform::sdl::readWindow(&w, &h);
    ASSERT_EQ(w, c.windowW);
    const SDL_Rect& place = b.shown;
    // Turns a picture position into a window position through the rectangle the backend shows the
    // picture in, so the same checks serve scaled and unscaled windows.
    const auto windowAt = [&](int px, int py) {
      const int x = place.x + px * place.w / 1024;
      const int y = place.y + py * place.h / 768;
      return window[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
    };
    // The samples are cell centres, far from borders that scaling may blur: 4 and 12 for cells of
    // 8 pixels, and 6 and 18 for the quad, whose cells are 12 pixels after the zoom.
    EXPECT_EQ(windowAt(300 + 4, 300 + 4), kBlue);
    EXPECT_EQ(windowAt(300 + 12, 300 + 4), kRed);
    EXPECT_EQ(windowAt(500 + 6, 400 + 6), kBlue) << "the quad, zoomed by 1.5";
    EXPECT_EQ(windowAt(500 + 18, 400 + 6), kRed);
    EXPECT_EQ(windowAt(200, 200), kBlack);
    platform::flip();
    EXPECT_EQ(rgbAt(300 + 12, 300 + 4), kRed) << "the canvas keeps the finished picture";
  }
  b.drawDirect = direct;
  resizeWindow(1024, 768);
}

// The two wordings recognised here decide by themselves: "direct" draws straight to the window
// even on a GPU, "once" uses the canvas even on the CPU. With nothing asked, or with another
// spelling such as "Direct", drawing is direct exactly when the rasteriser runs on the CPU. The
// function takes both facts as arguments, so no screen is needed.
TEST(SdlCanvas, IsLeftOutWhereAskedAndOnARasteriserOnTheCpu) {
  struct Case {
    const char* asked;
    bool cpuRaster;
    bool direct;
  };
  const Case cases[] = {
      {nullptr, false, false}, {nullptr, true, true},    {"direct", false, true},
      {"once", true, false},   {"Direct", false, false}, {"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked ? c.asked : "(unset)");
    SCOPED_TRACE(c.cpuRaster ? "on the CPU" : "on a GPU");
    EXPECT_EQ(platform::sdl::drawsDirect(c.asked, c.cpuRaster), c.direct);
  }
}

// A renderer may lose what was drawn into textures (the canvas), or every
// texture it had: the frame so far comes back from its record, the
// pictures from memory, and drawing goes on.
TEST_F(SdlDrawing, TheCanvasAndTheAtlasComeBackAfterTheRendererLostThem) {
  loadFilled(dir_, 132, 16, 16, kGreen);
  platform::makeQuad(132);
  platform::sdl::Backend& b = platform::sdl::backend();
  const bool direct = b.drawDirect;
  // The canvas has to be in use for its loss to matter, so direct drawing is turned off and a
  // scaled window is chosen below.
  b.drawDirect = false;
  for (Uint32 lost : {Uint32{SDL_RENDER_TARGETS_RESET}, Uint32{SDL_RENDER_DEVICE_RESET}}) {
    SCOPED_TRACE(lost == SDL_RENDER_TARGETS_RESET ? "targets" : "device");
    resizeWindow(1280, 1024);
    ASSERT_TRUE(b.composing);
    platform::copySprite(132, 40, 40);
    platform::flip();
    // What the loss leaves behind: a canvas of garbage.
    SDL_SetRenderDrawColor(b.renderer, 255, 0, 255, 255);
    // Drawn past the platform layer, straight through the renderer, so the frame's record knows
    // nothing of it. Magenta is none of the colours expected afterwards.
    SDL_RenderClear(b.renderer);
    SDL_Event e{};
    e.type = lost;
    // SDL's own notice of the loss is imitated by queuing the event; the poll that follows is
    // where the backend gets to see it.
    SDL_PushEvent(&e);
    platform::pollInput();
    // After a target reset the finished picture itself must return, with black where the magenta
    // was. After a device reset the test asks just that the next frame draws correctly, which
    // needs the sprite's texture again.
    if (lost == SDL_RENDER_TARGETS_RESET) {
      EXPECT_EQ(rgbAt(45, 45), kGreen) << "the finished picture drawn again for a grab";
      EXPECT_EQ(rgbAt(100, 100), kBlack);
    }
    platform::clearScreen();
    platform::beginBatch();
    platform::drawQuad(132, 200, 200, 255);
    platform::endBatch();
    EXPECT_EQ(rgbAt(205, 205), kGreen);
    EXPECT_EQ(rgbAt(100, 100), kBlack);
  }
  b.drawDirect = direct;
  resizeWindow(1024, 768);
}

// A big quad of a one-colour picture, as the menu's dimmer is: the window
// gets its inside as a plain fill, and must show what the whole textured
// quad gives (which is what a grab draws).
TEST_F(SdlDrawing, AFlatQuadLooksAsTheWholeTexturedQuad) {
  // Nearly black, not black, because a black texel would be left out of the quad.
  loadFilled(dir_, 140, 16, 16, 0x020203);
  loadPicture(dir_, 141, 64, 64,
              [](int x, int y) { return 0x10000u * (x * 4) + 0x100u * (y * 4) + 90; });
  platform::makeQuad(140);
  platform::setQuadQuality(1);
  struct Case {
    const char* name;
    int x, y, w, h, opacity;
    platform::Blend blend;
  };
  // The dimmer covers the whole picture, the second case starts left of it and ends below it, so
  // both clipped and unclipped fills are covered, and the third adds to a background whose
  // brightest channels can reach 255.
  const Case cases[] = {
      {"the dimmer", 0, 0, 1024, 768, 128, platform::Blend::Normal},
      {"off the edges", -200, 300, 900, 700, 77, platform::Blend::Normal},
      {"additive", 100, 50, 600, 500, 200, platform::Blend::Additive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearScreen();
    // Sixteen by twelve tiles cover the picture with varied colours, so a wrong opacity or blend
    // shows up somewhere whatever the quad's own colour is.
    for (int y = 0; y < 768; y += 64) {
      for (int x = 0; x < 1024; x += 64) platform::copySprite(141, x, y);
    }
    const auto fillsBefore = platform::sdl::backend().plainFills;
    platform::beginBatch();
    platform::setBlend(c.blend);
    platform::zoomQuad(140, c.w, c.h);
    platform::drawQuad(140, c.x, c.y, c.opacity);
    platform::endBatch();
    // Proves that the shortcut was taken. Without this check the comparison below could pass with
    // both sides drawn as a full textured quad.
    EXPECT_EQ(platform::sdl::backend().plainFills, fillsBefore + 1);
    int w = 0;
    int h = 0;
    // The window holds the result with the plain fill, while readPicture gives the whole textured
    // quad. They can be compared index by index because the window has the picture's size here,
    // and no tolerance is allowed.
    std::vector<std::uint32_t> shown = platform::sdl::readWindow(&w, &h);
    std::vector<std::uint32_t> whole = platform::sdl::readPicture(0, 0, 1024, 768);
    ASSERT_EQ(w * h, 1024 * 768);
    ASSERT_EQ(whole.size(), shown.size());
    int differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i)
      differing += (whole[i] ^ shown[i]) & 0xFFFFFF ? 1 : 0;
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(SdlDrawing, TheAtlasGrowsWithWhatIsLoadedAndKeepsWhatWasDrawn) {
  loadFilled(dir_, 150, 8, 8, kRed);
  platform::makeQuad(150);
  // Drawn before the atlas grows, so this quad is tied to the smaller texture and must still come
  // out right after the texture has been replaced.
  platform::drawQuad(150, 10, 10, 255);
  const auto& pages = platform::sdl::backend().pages;
  ASSERT_FALSE(pages.empty());
  // Copied as a number, because the page it comes from is expected to change. The next picture is
  // made ten rows taller than the page, so it cannot fit without growth.
  const int heightBefore = pages[0].height;
  // Tall enough that the first page's texture has to grow.
  loadFilled(dir_, 151, 300, heightBefore + 10, kBlue);
  platform::makeQuad(151);
  platform::drawQuad(150, 30, 10, 255);
  platform::zoomQuad(151, 20, 20);
  platform::drawQuad(151, 50, 10, 255);
  EXPECT_TRUE(near(rgbAt(12, 12), kRed, 0)) << "drawn from the texture before it grew";
  EXPECT_TRUE(near(rgbAt(32, 12), kRed, 0)) << "the same picture from the grown texture";
  EXPECT_TRUE(near(rgbAt(60, 20), kBlue, 0));
  for (const auto& page : pages) {
    SCOPED_TRACE(page.width);
    // A power of two has a single bit set, so n & (n - 1) is 0: 512 & 511 is 0, but 768 & 767 is
    // 512.
    EXPECT_EQ(page.width & (page.width - 1), 0) << "powers of two keep texture coordinates exact";
    EXPECT_EQ(page.height & (page.height - 1), 0);
    EXPECT_GE(page.width, page.usedWidth);
    EXPECT_GE(page.height, page.usedHeight);
    // Together with the power-of-two check this asks for the smallest height that fits: with 300
    // rows used, 512 passes and 1024 does not.
    EXPECT_LT(page.height, 2 * page.usedHeight) << "no more texture than the pictures need";
  }
  EXPECT_GT(pages[0].height, heightBefore);
}

TEST_F(SdlDrawing, MissingOrDamagedPicturesLoadNothing) {
  EXPECT_FALSE(platform::loadSprite(110, "BMP\\missing.bmp"));
  dir_.write("BMP\\broken.bmp", "BM\x10\x00\x00\x00garbage");
  EXPECT_FALSE(platform::loadSprite(110, "BMP\\broken.bmp"));
  EXPECT_FALSE(platform::hasSprite(110));
  // Each call gets a sprite number that holds nothing. They have to return without drawing, which
  // the black pixel at the origin confirms.
  platform::makeQuad(110);
  platform::drawQuad(110, 0, 0, 255);
  platform::copySprite(110, 0, 0);
  EXPECT_EQ(rgbAt(0, 0), kBlack);
}

}  // namespace

// A filled quad is its picture's colour over the whole box, right up to
// the box's edges, with no texture filtering fading them out; the
// window and a grab (which draws the frame again from its record) agree,
// also when the window shows the picture scaled.
TEST_F(SdlDrawing, AFilledQuadCoversItsWholeBoxInOneColour) {
  loadFilled(dir_, 140, 16, 16, 0x020203);
  loadFilled(dir_, 142, 8, 8, 0x4080C0);
  loadPicture(dir_, 141, 64, 64,
              [](int x, int y) { return 0x10000u * (x * 4) + 0x100u * (y * 4) + 90; });
  platform::makeQuad(140);
  platform::makeQuad(142);
  platform::setQuadQuality(1);
  struct Case {
    const char* name;
    int sprite, x, y, w, h, opacity;
    platform::Blend blend;
    int windowW, windowH;
  };
  const Case cases[] = {
      {"the dimmer", 140, 0, 0, 1024, 768, 128, platform::Blend::Normal, 1024, 768},
      {"the dimmer, scaled", 140, 0, 0, 1024, 768, 128, platform::Blend::Normal, 1280, 1024},
      {"off the edges", 142, -200, 300, 900, 700, 77, platform::Blend::Normal, 1024, 768},
      {"additive, scaled", 142, 100, 50, 600, 500, 200, platform::Blend::Additive, 1600, 900},
  };
  SDL_Window* window = platform::sdl::backend().window;
  SDL_SetWindowFullscreen(window, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_SetWindowSize(window, c.windowW, c.windowH);
    platform::pollInput();
    platform::clearScreen();
    for (int y = 0; y < 768; y += 64) {
      for (int x = 0; x < 1024; x += 64) platform::copySprite(141, x, y);
    }
    // The background as it really came out, read before the fill, so the expected colours are
    // worked out from actual pixels.
    const std::vector<std::uint32_t> under = platform::sdl::readPicture(0, 0, 1024, 768);
    platform::beginBatch();
    platform::setBlend(c.blend);
    platform::zoomQuad(c.sprite, c.w, c.h);
    platform::fillQuad(c.sprite, c.x, c.y, c.opacity + 256);  // only the low 8 bits count
    platform::endBatch();
    const std::vector<std::uint32_t> over = platform::sdl::readPicture(0, 0, 1024, 768);
    ASSERT_EQ(under.size(), over.size());
    const std::uint32_t colour = c.sprite == 140 ? 0x020203u : 0x4080C0u;
    int wrong = 0;
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * 1024 + x;
        std::uint32_t expected = under[i] & 0xFFFFFF;
        // The box is half-open: the column at x + w and the row at y + h already belong to the
        // background, and every pixel inside, the outermost included, must have the full blend.
        if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) {
          // Rebuilds the blend in whole numbers, one channel at a time. With opacity 77, a fill
          // channel of 192 gives 192 * 77 / 255 = 57, and a background channel of 100 keeps 100 *
          // 178 / 255 = 69, together 126. Additive mode keeps all of the background and stops at
          // 255. Dropped fractions are why a difference of 1 is accepted.
          expected = 0;
          for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((under[i] >> shift) & 0xFF);
            const int s = static_cast<int>((colour >> shift) & 0xFF) * c.opacity / 255;
            const int mixed = c.blend == platform::Blend::Additive
                                  ? std::min(255, d + s)
                                  : s + d * (255 - c.opacity) / 255;
            expected |= static_cast<std::uint32_t>(mixed) << shift;
          }
        }
        wrong += near(over[i] & 0xFFFFFF, expected, 1) ? 0 : 1;
      }
    }
    EXPECT_EQ(wrong, 0);
    // The window's corner of the picture is filled as its middle is.
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> shown = platform::sdl::readWindow(&w, &h);
    const SDL_Rect& place = platform::sdl::backend().shown;
    ASSERT_EQ(static_cast<int>(shown.size()), w * h);
    // Holds for the two dimmer cases, which cover the picture's top left corner. Fading at the
    // box's edge would make that corner brighter than the grab says.
    if (c.x <= 0 && c.y <= 0) {
      const std::uint32_t corner = shown[static_cast<std::size_t>(place.y) * w + place.x];
      EXPECT_TRUE(near(corner & 0xFFFFFF, over[0] & 0xFFFFFF, 2));
    }
    // True for the 1280 x 1024 window. At 1600 x 900 the height limits the scale, so the bars
    // stand at the sides and the picture starts in row 0.
    if (place.y > 0) {
      EXPECT_EQ(shown[0] & 0xFFFFFF, kBlack) << "the bars stay black";
    }
  }
  SDL_SetWindowSize(window, 1024, 768);
  platform::pollInput();
  platform::clearScreen();
}

// A shade of 127 on everything drawn stands in for the menu's black veil at
// opacity 128 over it: in the window and in a grab (drawn again from the
// frame record when the window is scaled), for every way of drawing.
TEST_F(SdlDrawing, DrawsUnderAShadeLookAsUnderABlackVeil) {
  // A veil of opacity 128 leaves 127 / 255 of what is below, which is what a shade of 127
  // multiplies by: 200 becomes about 100 either way. The veil's own colour adds less than one
  // step, well within the tolerance of 2.
  constexpr int kVeil = 143, kUnder = 144, kOver = 145, kFlat = 146;
  loadFilled(dir_, kVeil, 16, 16, 0x010101);  // black would be see-through
  loadFilled(dir_, kFlat, 8, 8, 0x4080C0);
  // Colours that never add up past 255, where a sum would be cut before
  // the veil but not under a shade.
  loadPicture(dir_, kUnder, 64, 64,
              [](int x, int y) { return 0x10000u * (x * 2) + 0x100u * (y * 2) + 40; });
  loadPicture(dir_, kOver, 64, 64, [](int x, int y) {
    // The black diagonal checks that see-through texels stay so under a shade. The channels reach
    // 126 here and 126 in the picture below, so an additive sum is at most 252.
    return x == y ? kBlack : 0x10000u * (y * 2) + 0x100u * (x * 2) + 60;
  });
  for (int n : {kVeil, kOver, kFlat}) platform::makeQuad(n);
  platform::setQuadQuality(1);
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const auto quad = [](int n, int w, int h, int opacity, platform::Blend blend) {
    // Captures by value, because the returned function runs long after these parameters are gone.
    return [=] {
      platform::setBlend(blend);
      platform::zoomQuad(n, w, h);
      platform::drawQuad(n, 100, 80, opacity);
    };
  };
  const Case cases[] = {
      {"quad", quad(kOver, 300, 200, 200, platform::Blend::Normal)},
      {"additive quad", quad(kOver, 300, 200, 200, platform::Blend::Additive)},
      {"flat quad, filled inside", quad(kFlat, 600, 500, 150, platform::Blend::Normal)},
      {"filled quad",
       [] {
         platform::zoomQuad(kFlat, 300, 200);
         platform::fillQuad(kFlat, 100, 80, 150);
       }},
      {"keyed copy", [] { platform::copySpriteKeyed(kOver, 100, 80); }},
      {"opaque copy", [] { platform::copySprite(kOver, 100, 80); }},
  };
  // The scene drawn with the veil as the game had it, or as a shade.
  const auto scene = [&](const Case& c, bool shaded) {
    platform::clearScreen();
    // The shade has to be set after the clear, since starting a picture resets it, and before the
    // background, because the veil it replaces darkens that as well.
    if (shaded) platform::shadeDraws(127);
    for (int y = 0; y < 768; y += 64) {
      for (int x = 0; x < 1024; x += 64) platform::copySprite(kUnder, x, y);
    }
    platform::beginBatch();
    c.draw();
    platform::setBlend(platform::Blend::Normal);  // the veil blends normally
    platform::endBatch();
    if (shaded) {
      // 255 is the unshaded level. It is restored before the pixels are read, so the grab has to
      // take the shade of each draw from the frame's record and not from the current setting.
      platform::shadeDraws(255);
    } else {
      platform::zoomQuad(kVeil, 1024, 768);
      platform::fillQuad(kVeil, 0, 0, 128);
    }
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> window = platform::sdl::readWindow(&w, &h);
    std::vector<std::uint32_t> grab = platform::sdl::readPicture(0, 0, 1024, 768);
    return std::pair{window, grab};
  };
  const auto differing = [](const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
    // Sizes that differ and empty reads give -1, which fails the comparison with 0 instead of
    // passing as no difference.
    if (a.size() != b.size() || a.empty()) return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += near(a[i], b[i], 2) ? 0 : 1;
    return count;
  };
  SDL_Window* window = platform::sdl::backend().window;
  SDL_SetWindowFullscreen(window, 0);
  for (SDL_Point size : {SDL_Point{1024, 768}, SDL_Point{1280, 1024}}) {
    SDL_SetWindowSize(window, size.x, size.y);
    platform::pollInput();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in a window " + std::to_string(size.x) + " wide");
      const auto veiled = scene(c, false);
      const auto shaded = scene(c, true);
      EXPECT_EQ(differing(veiled.first, shaded.first), 0) << "the window";
      EXPECT_EQ(differing(veiled.second, shaded.second), 0) << "the grab";
    }
  }
  SDL_SetWindowSize(window, 1024, 768);
  platform::pollInput();
  platform::clearScreen();
}

TEST_F(SdlDrawing, EachPictureStartsUnshaded) {
  loadFilled(dir_, 147, 8, 8, 0xC86432);
  // Set before the clear on purpose: if it survived, 0xC8 would come out near 100 instead of 200.
  platform::shadeDraws(127);
  platform::clearScreen();
  platform::copySprite(147, 0, 0);
  EXPECT_EQ(rgbAt(2, 2), 0xC86432u);
}

TEST_F(SdlDrawing, DrawingOnlyTheInkShowsTheSamePictureForLessFill) {
  constexpr int kSmall = 150, kEdge = 151, kSheet = 152, kUnder = 153;
  // A spot in a wide black field; one touching the field's right edge; a
  // sheet of cells, one of them blank, as the font is.
  loadPicture(dir_, kSmall, 40, 32, [](int x, int y) {
    return x >= 14 && x < 22 && y >= 10 && y < 19 ? 0x10000u * (x * 9) + 0x100u * (y * 11) + 70
                                                  : kBlack;
  });
  loadPicture(dir_, kEdge, 24, 24,
              [](int x, int y) { return x >= 17 && y >= 6 && y < 12 ? 0xC0A040u + x : kBlack; });
  loadPicture(dir_, kSheet, 48, 16, [](int x, int y) {
    if (x >= 32) return kBlack;
    // Lit columns are 5 to 9 and rows 4 to 12 of a cell. Red falls with x, at most to 0x30 - 25,
    // so it does not borrow from the other channels and the two cells have different colours.
    return (x % 16) > 4 && (x % 16) < 10 && y > 3 && y < 13 ? 0x30D0F0u - 0x10000u * x : kBlack;
  });
  loadPicture(dir_, kUnder, 64, 64,
              [](int x, int y) { return 0x10000u * (x * 2) + 0x100u * (y * 2) + 40; });
  for (int n : {kSmall, kEdge}) platform::makeQuad(n);
  platform::setQuadQuality(1);
  struct Case {
    const char* name;
    std::function<void()> draw;
    double wholeArea, inkArea;  // picture pixels the draw covers
  };
  // The ink is the lit texels and one more around them, times the zoom. The spot is 8 x 9 texels,
  // so 10 x 11, and at four times 40 x 44. At the right edge there is no texel to add, so 7 x 6
  // becomes 8 x 8, and at three times 24 x 24. A cell's 5 x 9 becomes 7 x 11.
  const auto quad = [](int n, int w, int h, platform::Blend blend) {
    return [=] {
      platform::setBlend(blend);
      platform::zoomQuad(n, w, h);
      platform::drawQuad(n, 100, 80, 190);
    };
  };
  const auto cell = [](int x) {
    return [=] {
      platform::setSourceRect(kSheet, x, 0, 16, 16);
      platform::copySpriteKeyed(kSheet, 333, 222);
    };
  };
  // The software renderer rounds a triangle's corners to whole pixels and
  // maps textures its own way, so the cases keep the ink's edges on whole
  // pixels of a window that shows the picture at its own size.
  const Case cases[] = {
      {"magnified", quad(kSmall, 160, 128, platform::Blend::Normal), 160 * 128, 40 * 44},
      {"additive", quad(kSmall, 80, 64, platform::Blend::Additive), 80 * 64, 20 * 22},
      {"ink at the edge", quad(kEdge, 72, 72, platform::Blend::Normal), 72 * 72, 24 * 24},
      {"a cell", cell(16), 16 * 16, 7 * 11},
      {"the blank cell", cell(32), 16 * 16, 0},
  };
  const auto scene = [&](const Case& c, bool inkOnly) {
    platform::sdl::Backend& b = platform::sdl::backend();
    // Switched before the frame starts, so the whole scene is drawn in one mode.
    b.drawInkOnly = inkOnly;
    platform::clearScreen();
    for (int y = 0; y < 768; y += 64) {
      for (int x = 0; x < 1024; x += 64) platform::copySprite(kUnder, x, y);
    }
    // Marks where the background's vertices end, so the area below counts just the draw being
    // tested.
    const std::size_t first = b.frame.vertices.size();
    platform::beginBatch();
    c.draw();
    platform::endBatch();
    double area = 0;
    // Four vertices make one quad, and the first and third are opposite corners. Their difference
    // gives width times height, which holds because none of these quads is rotated. A draw that
    // adds no vertices leaves the area at 0.
    for (std::size_t v = first; v + 3 < b.frame.vertices.size(); v += 4) {
      area += (b.frame.vertices[v + 2].position.x - b.frame.vertices[v].position.x) *
              (b.frame.vertices[v + 2].position.y - b.frame.vertices[v].position.y);
    }
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> window = platform::sdl::readWindow(&w, &h);
    std::vector<std::uint32_t> grab = platform::sdl::readPicture(0, 0, 1024, 768);
    b.drawInkOnly = true;
    return std::tuple{window, grab, area};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [wholeWindow, wholeGrab, wholeArea] = scene(c, false);
    const auto [inkWindow, inkGrab, inkArea] = scene(c, true);
    EXPECT_EQ(wholeArea, c.wholeArea);
    EXPECT_EQ(inkArea, c.inkArea);
    // Both scenes must match exactly, so this first makes sure that real pixels were read and that
    // the window is at the picture's size.
    ASSERT_EQ(wholeWindow.size(), 1024u * 768u);
    EXPECT_EQ(inkWindow, wholeWindow) << "the window";
    EXPECT_EQ(inkGrab, wholeGrab) << "the grab";
  }
}

TEST(SdlInk, IsTheNonBlackTexelsAndOneAroundThemWithinTheRectangle) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  const auto paint = [s](std::initializer_list<SDL_Point> lit) {
    // Black is opaque here, so what counts as ink is the colour and not the alpha. The lit texels
    // have a red of 1, the faintest step from black.
    SDL_FillRect(s, nullptr, 0xFF000000u);
    for (SDL_Point p : lit)
      static_cast<std::uint32_t*>(s->pixels)[p.y * s->pitch / 4 + p.x] = 0xFF010000u;
  };
  struct Case {
    const char* name;
    std::initializer_list<SDL_Point> lit;
    SDL_Rect within, ink;
  };
  // The texel at (4, 3) with its border spans 3 to 5 and 2 to 4, hence {3, 2, 3, 3}; a cell
  // starting at x = 4 cuts off the left column. Two texels give one box round both: x 2 to 7
  // becomes 1 to 8, y 1 to 5 becomes 0 to 6.
  const Case cases[] = {
      {"all black", {}, {0, 0, 10, 8}, {0, 0, 0, 0}},
      {"one texel", {{4, 3}}, {0, 0, 10, 8}, {3, 2, 3, 3}},
      {"two apart", {{2, 5}, {7, 1}}, {0, 0, 10, 8}, {1, 0, 8, 7}},
      {"at the corners", {{0, 0}, {9, 7}}, {0, 0, 10, 8}, {0, 0, 10, 8}},
      {"cut to a cell", {{4, 3}}, {4, 0, 3, 8}, {4, 2, 2, 3}},
      {"only outside the cell", {{1, 1}}, {5, 2, 4, 4}, {5, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paint(c.lit);
    const SDL_Rect ink = platform::sdl::inkWithin(s, c.within);
    // A width of 0 in the table means no ink is expected. The position of an empty rectangle is
    // left open, so just its area is checked.
    if (c.ink.w == 0) {
      EXPECT_EQ(ink.w * ink.h, 0);
      continue;
    }
    EXPECT_EQ(ink.x, c.ink.x);
    EXPECT_EQ(ink.y, c.ink.y);
    EXPECT_EQ(ink.w, c.ink.w);
    EXPECT_EQ(ink.h, c.ink.h);
  }
  SDL_FreeSurface(s);
}
