// The generated program folder through the game's own SDL backend: every
// number loads and finds room in the atlas, texts land cell for cell, the
// dimmer dims and the popup digits show their cells.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/asset_files.h"
#include "assets/catalogue.h"
#include "assets/text.h"
#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace {

// A failed read returns 0xDEADBEEF, whose top byte is set, so it can never equal a real 24-bit
// colour and the comparison in the test fails instead of passing on a false black.
std::uint32_t screenAt(int x, int y) {
  auto px = platform::sdl::readPicture(x, y, 1, 1);
  return px.empty() ? 0xDEADBEEF : px[0] & 0xFFFFFF;
}

// A generated picture read straight from its file, as 0xRRGGBB.
struct FilePicture {
  SDL_Surface* s = nullptr;
  // A file that will not load leaves s null, so a test must assert on s before it calls at(). The
  // converted surface belongs to this object and the raw one is released here; SDL_FreeSurface
  // accepts null.
  explicit FilePicture(const std::string& gameName) {
    SDL_Surface* raw = SDL_LoadBMP(platform::nativePath(gameName).c_str());
    if (raw) s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }
  ~FilePicture() { SDL_FreeSurface(s); }
  std::uint32_t at(int x, int y) const {
    // The pitch counts bytes and may include padding, so the row offset is added to a byte pointer
    // before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    return row[x] & 0xFFFFFF;
  }
};

// The whole picture in one grey, under whatever a test draws.
void fillScreen(std::uint8_t level) { platform::sdl::clearFrame({level, level, level, 255}); }

// The screen and the catalogue are set up once and shared by the whole suite through static
// members; between tests just the screen is cleared.
class SdlCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already chosen in the environment; the dummy ones let the
    // suite run without a display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The chain stops at the first step that fails. The catalogue is then not loaded, and the
    // assertion in SetUp fails each test before its body runs.
    ready_ = platform::checkDisplay() && platform::checkQuads() && platform::checkSound() &&
             platform::openScreen(1024, 768);
    if (!ready_) return;
    // The program folder must be known before loadCatalogue looks for the generated files.
    platform::setProgramDir(KX_GAME_DIR);
    g_.textScale = 1.0f;
    g_.screenW = 1024;
    g_.screenH = 768;
    loadCatalogue(g_);
  }
  static void TearDownTestSuite() { platform::releaseServices(); }
  void SetUp() override {
    ASSERT_TRUE(ready_) << SDL_GetError();
    platform::clearScreen();
  }

  static inline bool ready_ = false;
  static inline GameState g_;
};

TEST_F(SdlCatalogue, EveryNumberLoadsAndFindsRoomInTheAtlas) {
  struct Range {
    int first, last, step;
  };
  // The fire strips lie ten numbers apart with gaps between them, so this range runs from the
  // first frame of grade 1 to the last frame of the top grade and the loop skips the gaps.
  const int firstFire = assets::fireStrip(1);
  const int lastFire = assets::fireStrip(assets::kWeaponLevels) + assets::kShotFrames - 1;
  const Range ranges[] = {{sprite::kBlack, sprite::kShip, 1},
                          {sprite::kOrangeSparks, sprite::kMenuSparkle, 10},
                          {sprite::kFont, sprite::kFont, 1},
                          {sprite::kDigitStrip, sprite::kDigitStrip, 1},
                          {sprite::kPointer, sprite::kPointer, 1},
                          {sprite::kFirstStar, sprite::kLastStar, 1},
                          {sprite::kNebula, sprite::kNebula, 1},
                          {kind::kAsteroid, kind::kAsteroidB, 1},
                          {kind::kSingleGun, kind::kSphere, 10},
                          {kind::kLargeAsteroid, kind::kSmallAsteroid, 1},
                          {firstFire, lastFire, 1},
                          {kind::kShieldBonus, kind::kRingBombBonus, 1},
                          {sprite::kCardRateFace, sprite::kCardSpreadFace, 1},
                          {sprite::kGunShot, sprite::kGunShot + 4, 1},
                          {sprite::kTwinGunShot, sprite::kTwinGunShot + 4, 1},
                          {sprite::kShrapnel, sprite::kShrapnel + 4, 1},
                          {sprite::kRingShot, sprite::kRingShot + 4, 1},
                          {sprite::kBrightDigits, sprite::kBrightDigits + 30, 1},
                          {sprite::kDigits, sprite::kDigits + 30, 1}};
  for (const Range& r : ranges)
    for (int n = r.first; n <= r.last; n += r.step) {
      // With five frames a strip, last digits 0 to 4 are checked and 5 to 9 passed over. This
      // relies on each strip starting at a multiple of ten.
      if (n >= firstFire && n <= lastFire && n % 10 >= assets::kShotFrames) continue;
      ASSERT_TRUE(platform::hasSprite(n)) << n;
      SDL_Texture* texture = nullptr;
      SDL_Rect slot{};
      EXPECT_TRUE(platform::sdl::atlasSlot(n, &texture, &slot)) << n;
    }
  for (int n : {1, 15, clip::kGunFire, clip::kTwinGunFire, clip::kExplosion, clip::kClick})
    EXPECT_GE(platform::sdl::channelOfClip(n), 0) << n;
}

TEST_F(SdlCatalogue, TextLandsCellForCellWithBlackLeftOut) {
  // Over grey, so the colour key shows: black in the sheet must leave it.
  fillScreen(0x40);
  // Six glyphs of 24 pixels are 144 wide, so centring on 512 puts the first at 512 - 72 = 440, the
  // origin used for the screen reads below.
  drawText(g_, "ZURÜCK"_cp, 512, 300, TextStyle::Centred);
  const FilePicture sheet(file::kFontPicture);
  ASSERT_NE(sheet.s, nullptr);
  const std::string text = "ZURÜCK"_cp;
  for (int i = 0; i < 6; ++i) {
    int code = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    // Ü is byte 220 in the text, but its glyph sits in the cell of code 99: cell 59, at (456, 60)
    // in the sheet.
    if (code == 220) code = 99;
    const int cell = code - 40, sx = (cell % 20) * 24, sy = (cell / 20) * 30;
    int inked = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 24; ++x) {
        const std::uint32_t want = sheet.at(sx + x, sy + y);
        const std::uint32_t got = screenAt(440 + 24 * i + x, 300 + y);
        ASSERT_EQ(got, want ? want : 0x404040u) << "glyph " << i << " at " << x << "," << y;
        inked += want != 0;
      }
    // A blank cell would match the grey at every pixel, so the glyph must also prove that it has
    // ink.
    EXPECT_GT(inked, 20) << "glyph " << i;
  }
}

TEST_F(SdlCatalogue, TheDimmerHalvesWhatIsBehindIt) {
  fillScreen(200);
  platform::beginBatch();
  // The quad is sized to the whole screen before it is drawn; otherwise the far sample points
  // would still read 200.
  platform::zoomQuad(0, 1024, 768);
  platform::drawQuad(0, 0, 0, 128);
  platform::endBatch();
  for (auto [x, y] : {std::pair{5, 5}, {500, 400}, {1000, 700}}) {
    const std::uint32_t c = screenAt(x, y);
    for (int shift : {0, 8, 16}) {
      const int v = static_cast<int>((c >> shift) & 0xFF);
      // At opacity 128 of 255 the grey keeps 127/255 of its 200, about 99.6. The margin of 4
      // leaves room for rounding and for the dimmer's own near-black colour.
      EXPECT_NEAR(v, 100, 4) << std::hex << c << " at " << std::dec << x << "," << y;
    }
  }
}

TEST_F(SdlCatalogue, PopupDigitsShowTheirCells) {
  const FilePicture digits(file::kDigitPicture);
  ASSERT_NE(digits.s, nullptr);
  platform::beginBatch();
  platform::drawQuad(sprite::kDigits + 17, 100, 100, 255);
  platform::drawQuad(sprite::kBrightDigits + 17, 200, 100, 255);
  platform::endBatch();
  int matched = 0, inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      // Row 17 of the digit sheet starts at 17 * 16 = 272. The plain digits come from its right
      // half at x 20, the bright ones from its left half at x 0.
      for (auto [dx, cellX] : {std::pair{100, 20}, {200, 0}}) {
        const std::uint32_t want = digits.at(cellX + x, 272 + y);
        const std::uint32_t got = screenAt(dx + x, 100 + y);
        if (!want) continue;
        ++inked;
        int worst = 0;
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 255) -
                                           static_cast<int>((want >> shift) & 255)));
        // A pixel counts as matched when its worst channel is off by at most 8, so small blending
        // differences pass but a wrong cell does not.
        matched += worst <= 8;
      }
    }
  // Without this floor an empty sheet would pass the ratio below as 0 >= 0. The ratio itself asks
  // for nine tenths in whole numbers: 200 inked pixels need 180 matches.
  EXPECT_GT(inked, 40);
  EXPECT_GE(matched * 10, inked * 9) << matched << " of " << inked;
}

}  // namespace
