// The headless machine that every other suite stands on: its pictures must
// be exact, its log must say what was drawn.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "assets/asset_files.h"
#include "core/file_names.h"
#include "core/ids.h"
#include "platform/platform.h"
#include "support/program_dir.h"

namespace {

using headless::Kind;
using platform::Blend;

// Drives the platform calls against the in-memory backend and reads the outcome back as screen
// pixels, log entries or the bytes of a written file. The backend's state is shared by the whole
// process, so the fixture resets it before each test. A quad test makes a sprite by number, then
// its quad, then draws; the draw leaves a log entry holding the size, angle, opacity and blend in
// force at that moment. Tests that save or load sprites or clips first put a TempProgramDir in
// place, because the relative file names resolve inside it.
constexpr std::uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Black = 0;

// Puts the number together byte by byte, so the result does not depend on the host's byte order:
// 36 00 00 00 in hex gives 54. The casts keep a byte of 0x80 or more from widening as a negative
// number. All four bytes from at onwards must lie inside b.
std::uint32_t le32(const std::string& b, std::size_t at) {
  return std::uint32_t{static_cast<unsigned char>(b[at])} |
         std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 8 |
         std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 16 |
         std::uint32_t{static_cast<unsigned char>(b[at + 3])} << 24;
}
std::uint32_t le16(const std::string& b, std::size_t at) { return le32(b + "\0\0", at) & 0xFFFF; }

class Headless : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  // Hands out the one quad drawn since the log was last cleared, then clears the log of every kind
  // of entry, so the next draw can be checked the same way. With no quad it returns a blank entry,
  // so the test fails on its expectations instead of indexing an empty vector.
  headless::LogEntry onlyQuad() {
    auto quads = headless::entries(Kind::Quad);
    EXPECT_EQ(quads.size(), 1u);
    headless::clearLog();
    return quads.empty() ? headless::LogEntry{Kind::Quad} : quads[0];
  }
};

TEST_F(Headless, QuadStartsAtSpriteSizeAndZoomClearsRotation) {
  headless::makeSprite(5, 16, 8, Red);
  platform::makeQuad(5);
  platform::drawQuad(5, 3, 4, 255);
  headless::LogEntry e = onlyQuad();
  EXPECT_EQ(e.number, 5);
  EXPECT_EQ(e.x, 3);
  EXPECT_EQ(e.y, 4);
  EXPECT_EQ(e.w, 16);
  EXPECT_EQ(e.h, 8);
  EXPECT_EQ(e.angle, 0);

  platform::rotateQuad(5, 135);
  platform::drawQuad(5, 0, 0, 255);
  EXPECT_EQ(onlyQuad().angle, 135);

  // Zooming sets the size and drops the angle of 135, so a caller that wants both must zoom first
  // and rotate afterwards.
  platform::zoomQuad(5, 40, 40);
  platform::drawQuad(5, 0, 0, 255);
  e = onlyQuad();
  EXPECT_EQ(e.angle, 0);
  EXPECT_EQ(e.w, 40);
  EXPECT_EQ(e.h, 40);

  // Rotation set after the zoom stays with the quad across draws.
  platform::rotateQuad(5, -90);
  platform::drawQuad(5, 0, 0, 255);
  platform::drawQuad(5, 0, 0, 255);
  // Two draws are in the log now, so onlyQuad would fail here; the second entry shows that the
  // first draw did not use up the angle.
  auto quads = headless::entries(Kind::Quad);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].angle, -90);
  EXPECT_EQ(quads[1].w, 40);

  // Making the quad again starts it afresh.
  platform::makeQuad(5);
  // The two draws above are still logged, and onlyQuad accepts exactly one.
  headless::clearLog();
  platform::drawQuad(5, 0, 0, 255);
  e = onlyQuad();
  EXPECT_EQ(e.w, 16);
  EXPECT_EQ(e.angle, 0);
}

TEST_F(Headless, OnlyTheLowEightBitsOfOpacityCount) {
  headless::makeSprite(1, 4, 4, Red);
  platform::makeQuad(1);
  const struct {
    // 300 is 256 + 44, so 44 is left; -1 has all its bits set and comes out as 255, while 256 and
    // -256 both end in a zero byte and draw fully transparent.
    int given, drawn;
  } cases[] = {{0, 0}, {128, 128}, {255, 255}, {256, 0}, {300, 44}, {-1, 255}, {-256, 0}};
  for (const auto& c : cases) {
    platform::drawQuad(1, 0, 0, c.given);
    EXPECT_EQ(onlyQuad().opacity, c.drawn) << "opacity " << c.given;
  }
}

TEST_F(Headless, BatchesLogTheirBlendAndBeginSelectsNormal) {
  headless::makeSprite(1, 4, 4, Red);
  platform::makeQuad(1);
  platform::beginBatch();
  platform::drawQuad(1, 0, 0, 255);
  // The mode outlasts endBatch as far as the backend is concerned only until the next beginBatch,
  // which selects Normal again without a SetBlend entry of its own.
  platform::setBlend(Blend::Additive);
  platform::drawQuad(1, 0, 0, 255);
  platform::endBatch();
  platform::beginBatch();
  platform::drawQuad(1, 0, 0, 255);
  platform::endBatch();

  const Kind kinds[] = {Kind::BeginBatch, Kind::Quad,       Kind::SetBlend, Kind::Quad,
                        Kind::EndBatch,   Kind::BeginBatch, Kind::Quad,     Kind::EndBatch};
  const auto& log = headless::log();
  // Stops the test on a wrong length, since the loop and the fixed indexes below would otherwise
  // read past the end of either list.
  ASSERT_EQ(log.size(), std::size(kinds));
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].kind, kinds[i]) << "entry " << i;
  EXPECT_EQ(log[1].blend, Blend::Normal);
  // The entry for the switch itself already carries the new mode.
  EXPECT_EQ(log[2].blend, Blend::Additive);
  EXPECT_EQ(log[3].blend, Blend::Additive);
  EXPECT_EQ(log[6].blend, Blend::Normal);
}

// A quad needs a sprite to be made from. Without one, drawing and zooming are ignored and leave no
// trace in the log, whether makeQuad was tried (9) or not (77).
TEST_F(Headless, NoQuadMeansNothingIsDrawn) {
  platform::makeQuad(9);  // no sprite 9
  platform::drawQuad(9, 0, 0, 255);
  platform::zoomQuad(9, 10, 10);
  platform::drawQuad(77, 0, 0, 255);
  EXPECT_TRUE(headless::log().empty());
}

// The start-up cut-outs go screen -> grabbed sprite -> file -> loaded sprite;
// only the last one may carry a quad.
TEST_F(Headless, GrabbedSpriteGetsItsQuadOnlyThroughAFile) {
  TempProgramDir dir;
  const int strip = assets::fireStrip(1);
  // The test's own file, not the game's strip picture.
  const char* const stripFile = "Feuer.bmp";
  // The strip is taller than the piece grabbed from it, so the height of 32 at the end proves that
  // the cut-out was loaded and not the strip.
  headless::makeSprite(strip, 32, 160, Blue);
  platform::makeQuad(strip);
  platform::copySprite(strip, 0, 0);
  platform::grabScreen(strip, 0, 0, 32, 32);
  // A grabbed sprite gets no quad even when asked for one, so the draw after this logs nothing.
  platform::makeQuad(strip);
  platform::drawQuad(strip, 0, 0, 255);
  EXPECT_TRUE(headless::entries(Kind::Quad).empty())
      << "the grab replaced the strip, and its quad with it";

  ASSERT_TRUE(platform::saveSprite(strip, stripFile));
  ASSERT_TRUE(platform::loadSprite(strip, stripFile));
  platform::makeQuad(strip);
  platform::drawQuad(strip, 0, 0, 255);
  headless::LogEntry e = onlyQuad();
  EXPECT_EQ(e.w, 32);
  EXPECT_EQ(e.h, 32);
}

TEST_F(Headless, SavedBmpIsUncompressed24BitBottomUpAndLoadsBackExactly) {
  TempProgramDir dir;
  // Three pixels wide, so every row carries three bytes of padding.
  const std::uint32_t pixels[2][3] = {{Red, 0x123456, Black}, {Green, Blue, 0xFEDCBA}};
  headless::makeSprite(sprite::kScreenshot, 3, 2, Black);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) headless::setSpritePixel(sprite::kScreenshot, x, y, pixels[y][x]);
  ASSERT_TRUE(platform::saveSprite(sprite::kScreenshot, file::kScreenshot));

  std::string b = dir.read(file::kScreenshot);
  // Nine bytes of pixels per row are padded to 12, and the two rows follow 14 bytes of file header
  // and 40 of picture header: 78 in all.
  ASSERT_EQ(b.size(), 54u + 2 * 12);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(le32(b, 2), b.size());
  EXPECT_EQ(le32(b, 10), 54u);  // pixel data offset
  EXPECT_EQ(le32(b, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(le32(b, 18), 3u);
  EXPECT_EQ(static_cast<std::int32_t>(le32(b, 22)), 2) << "positive height: bottom-up";
  EXPECT_EQ(le16(b, 26), 1u);
  EXPECT_EQ(le16(b, 28), 24u);
  EXPECT_EQ(le32(b, 30), 0u);  // BI_RGB, no compression
  // The first stored row is the bottom one, in blue-green-red order.
  EXPECT_EQ(b.substr(54, 12), std::string("\x00\xFF\x00\xFF\x00\x00\xBA\xDC\xFE\x00\x00\x00", 12));

  // Loaded before the file is overwritten but compared afterwards, so the sprite must hold pixels
  // of its own.
  ASSERT_TRUE(platform::loadSprite(7, file::kScreenshot));
  // A second screenshot overwrites the first.
  headless::makeSprite(8, 1, 1, Red);
  ASSERT_TRUE(platform::saveSprite(8, file::kScreenshot));
  // One pixel takes three bytes and one of padding. The length of 58 also shows that nothing of
  // the longer first file is left behind it.
  EXPECT_EQ(dir.read(file::kScreenshot).size(), 54u + 4);

  ASSERT_EQ(platform::spriteWidth(7), 3);
  ASSERT_EQ(platform::spriteHeight(7), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(headless::spritePixel(7, x, y), pixels[y][x]) << x << "," << y;
}

TEST_F(Headless, LoadingABrokenBmpFailsAndKeepsTheOldSprite) {
  TempProgramDir dir;
  headless::makeSprite(1, 2, 2, Red);
  dir.write("BMP\\junk.bmp", "not a bitmap at all");
  // A header claiming a 60000 x 60000 picture in a file of a few bytes.
  std::string huge = std::string("BM") + std::string(12, '\0') + "\x28\0\0\0" + "\x60\xEA\0\0" +
                     "\x60\xEA\0\0" + std::string(30, '\0');
  dir.write("BMP\\huge.bmp", huge);
  // A wrong signature, an unusable header and an absent file must all end alike: the load reports
  // false and sprite 1 keeps its red pixels.
  for (const char* name : {"BMP\\junk.bmp", "BMP\\huge.bmp", "BMP\\missing.bmp"}) {
    EXPECT_FALSE(platform::loadSprite(1, name)) << name;
    EXPECT_EQ(headless::spritePixel(1, 1, 1), Red) << name;
  }
  // Sprite 99 was never made, so the save must fail without leaving an empty file behind.
  EXPECT_FALSE(platform::saveSprite(99, "none.bmp"));
  EXPECT_FALSE(dir.exists("none.bmp"));
}

TEST_F(Headless, KeyedCopyLeavesBlackOutAndGrabSeesTheResult) {
  headless::makeSprite(1, 4, 4, Green);
  headless::makeSprite(2, 3, 3, Red);
  headless::setSpritePixel(2, 1, 1, Black);
  platform::copySprite(1, 10, 10);
  platform::copySpriteKeyed(2, 10, 10);
  platform::grabScreen(3, 10, 10, 4, 4);

  ASSERT_EQ(platform::spriteWidth(3), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Red covers the top left 3 x 3 except for its black centre, where the green below shows
      // through, as it does in the last row and column.
      bool red = x < 3 && y < 3 && !(x == 1 && y == 1);
      EXPECT_EQ(headless::spritePixel(3, x, y), red ? Red : Green) << x << "," << y;
    }

  // An opaque copy does carry its black.
  platform::copySprite(2, 10, 10);
  EXPECT_EQ(headless::screenPixel(11, 11), Black);
}

TEST_F(Headless, CopiesAreClippedToScreenAndSourceRect) {
  headless::makeSprite(1, 4, 4, Blue);
  headless::setSpritePixel(1, 3, 3, Red);
  // Columns 1021 to 1023 and rows 765 to 767 remain, so the last screen pixel shows sprite pixel
  // (2, 2), and the red one at (3, 3) falls outside.
  platform::copySprite(1, 1021, 765);  // one 3 x 3 corner visible
  EXPECT_EQ(headless::screenPixel(1023, 767), Blue);
  platform::copySprite(1, -3, -3);
  EXPECT_EQ(headless::screenPixel(0, 0), Red);
  EXPECT_EQ(headless::screenPixel(1, 1), Black);
  platform::copySprite(1, 5000, -5000);  // wholly off screen: nothing, no crash

  // The rectangle stays with the sprite for the copy that follows. Its corner (2, 2) lands on the
  // target position, so the red pixel (3, 3) appears at (101, 101).
  platform::setSourceRect(1, 2, 2, 100, 100);  // cut to the 2 x 2 corner
  platform::copySpriteKeyed(1, 100, 100);
  EXPECT_EQ(headless::screenPixel(101, 101), Red);
  EXPECT_EQ(headless::screenPixel(102, 102), Black);
  auto copies = headless::entries(Kind::Copy);
  // The copy that was wholly off screen is logged too, which makes the keyed one number 3.
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(copies[3].w, 2);
  EXPECT_EQ(copies[3].h, 2);
  EXPECT_EQ(copies[3].srcX, 2);
  EXPECT_EQ(copies[3].srcY, 2);
  EXPECT_TRUE(copies[3].keyed);
  EXPECT_FALSE(copies[0].keyed);
}

TEST_F(Headless, CutSpriteMakesAQuadCapableCutOut) {
  const int sheet = sprite::kDigitStrip;
  headless::makeSprite(sheet, 40, 32, Blue);
  headless::setSpritePixel(sheet, 20, 16, Red);
  // Sheet pixel (20, 16) becomes pixel (0, 0) of the new sprite. Unlike a grabbed sprite, a cut
  // one can take a quad without passing through a file.
  platform::cutSprite(sheet, sprite::kDigits + 1, 20, 16, 20, 16);
  EXPECT_EQ(platform::spriteWidth(sprite::kDigits + 1), 20);
  EXPECT_EQ(headless::spritePixel(sprite::kDigits + 1, 0, 0), Red);
  platform::makeQuad(sprite::kDigits + 1);
  platform::drawQuad(sprite::kDigits + 1, 0, 0, 255);
  EXPECT_EQ(onlyQuad().w, 20);

  // From (30, 30) the 40 x 32 sheet has only 10 columns and 2 rows left.
  platform::cutSprite(sheet, sprite::kDigits + 2, 30, 30, 50, 50);  // cut to the sheet's bounds
  EXPECT_EQ(platform::spriteWidth(sprite::kDigits + 2), 10);
  EXPECT_EQ(platform::spriteHeight(sprite::kDigits + 2), 2);
  platform::cutSprite(999, sprite::kDigits + 3, 0, 0, 4, 4);  // no sprite 999
  EXPECT_FALSE(platform::hasSprite(sprite::kDigits + 3));
}

TEST_F(Headless, FlipKeepsThePictureAndClearBlanksIt) {
  headless::makeSprite(1, 2, 2, Green);
  platform::copySprite(1, 0, 0);
  platform::flip();
  EXPECT_EQ(headless::screenPixel(1, 1), Green);
  platform::clearScreen();
  EXPECT_EQ(headless::screenPixel(1, 1), Black);
  platform::flip();
  EXPECT_EQ(headless::flips(), 2);
  EXPECT_EQ(headless::entries(Kind::Flip).size(), 2u);
  EXPECT_EQ(headless::entries(Kind::Clear).size(), 1u);

  // A fresh machine starts on a black screen whatever the last one drew.
  platform::copySprite(1, 0, 0);
  headless::reset();
  EXPECT_EQ(headless::screenPixel(1, 1), Black);
  EXPECT_EQ(headless::flips(), 0);
}

TEST_F(Headless, ClipsPlayOnlyWhenTheirFileWasThere) {
  TempProgramDir dir;
  dir.write(file::fireSound(1), "RIFF");
  EXPECT_TRUE(platform::loadClip(1, file::fireSound(1)));
  EXPECT_FALSE(platform::loadClip(clip::kExplosion, file::kExplosionSound));
  EXPECT_FALSE(platform::loadClip(202, "WAV"));
  // The failed load left this clip empty, so playing it logs nothing and both entries below belong
  // to clip 1.
  platform::playClip(clip::kExplosion);
  platform::playClip(1);
  platform::playClip(1);
  auto clips = headless::entries(Kind::Clip);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].number, 1);
}

TEST_F(Headless, EachServiceFailsOnItsOwn) {
  using S = headless::Service;
  bool (*const checks[])() = {platform::checkDisplay, platform::checkQuads,
                              platform::checkSound,   platform::checkKeyboard,
                              platform::checkMouse,   platform::checkNetwork};
  // Must list the services in the same order as the checks above, because the loop pairs them by
  // index.
  const S services[] = {S::Display, S::Quads, S::Sound, S::Keyboard, S::Mouse, S::Network};
  for (int off = 0; off < 6; ++off) {
    // Brings back the service switched off in the previous round, so exactly one is missing at a
    // time.
    headless::reset();
    headless::setServiceAvailable(services[off], false);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(checks[i](), i != off) << "off " << off << ", check " << i;
    EXPECT_TRUE(platform::openScreen(1024, 768));
  }
  headless::reset();
  headless::setServiceAvailable(S::Screen, false);
  EXPECT_FALSE(platform::openScreen(1024, 768));
  headless::reset();
  EXPECT_TRUE(platform::openScreen(1024, 768));
}

TEST_F(Headless, PausesMoveTheVirtualClockOnly) {
  EXPECT_EQ(platform::ticks(), 0u);
  platform::pause(2);
  platform::pause(5);
  // A negative pause counts as none: 2 + 5 leaves the clock at 7.
  platform::pause(-3);
  EXPECT_EQ(platform::ticks(), 7u);
  headless::setTicks(1000);
  platform::pause(2);
  EXPECT_EQ(platform::ticks(), 1002u);
  // Only the pauses add up here, 2 + 5 + 2; setting the clock to 1000 does not count as paused
  // time.
  EXPECT_EQ(headless::pausedMs(), 9u);
  // The clock is 32 bits wide and wraps: two milliseconds past its highest value is 1.
  headless::setTicks(0xFFFFFFFFu);
  platform::pause(2);
  EXPECT_EQ(platform::ticks(), 1u);
}

TEST_F(Headless, MessagesAndQuitAreRecorded) {
  platform::showMessage("! FEHLER !", "Keine 3D-Grafikkarte.");
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0].title, "! FEHLER !");
  EXPECT_EQ(headless::messages()[0].text, "Keine 3D-Grafikkarte.");
  EXPECT_FALSE(platform::quitRequested());
  headless::requestQuit();
  EXPECT_TRUE(platform::quitRequested());
  headless::reset();
  EXPECT_FALSE(platform::quitRequested());
  EXPECT_TRUE(headless::messages().empty());
}

// The terminal gets the same characters a message box would show, also the
// punctuation cp1252 keeps in 0x80..0x9F.
TEST_F(Headless, MessagesOnStandardErrorAreUtf8) {
  // Capturing has to start before the message is shown; fetching the text further down also ends
  // it.
  testing::internal::CaptureStderr();
  platform::showMessage("! FEHLER !", "Kein DirectX 7 oder h\xF6her \x84\x80\x93");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "keldorax: ! FEHLER !: Kein DirectX 7 oder h\u00F6her \u201E\u20AC\u201C\n");
}

}  // namespace
