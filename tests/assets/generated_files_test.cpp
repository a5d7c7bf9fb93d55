// The files the asset generator writes into the program folder: names,
// formats, cell layouts, and the rules the game's drawing relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_files.h"
#include "core/file_names.h"
#include "core/kinds.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t le(const std::string& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

struct Bmp {
  bool ok = false;
  std::string why;
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0xRRGGBB, row 0 at the top
  std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// Only the form the generator promises: 24-bit, uncompressed, bottom-up,
// with the 40-byte header.
Bmp readBmp(const std::string& gameName) {
  Bmp bmp;
  std::string path = std::string(KX_GAME_DIR) + "/" + gameName;
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string b = readFile(path);
  if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return bmp.why = "missing or not a BMP", bmp;
  if (le(b, 14, 4) != 40) return bmp.why = "header is not 40 bytes", bmp;
  if (le(b, 28, 2) != 24) return bmp.why = "not 24 bits per pixel", bmp;
  if (le(b, 30, 4) != 0) return bmp.why = "compressed", bmp;
  const auto w = static_cast<std::int32_t>(le(b, 18, 4)),
             h = static_cast<std::int32_t>(le(b, 22, 4));
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return bmp.why = "odd size", bmp;
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t data = le(b, 10, 4);
  if (data + stride * static_cast<size_t>(h) > b.size()) return bmp.why = "pixels cut short", bmp;
  bmp.w = w;
  bmp.h = h;
  bmp.px.resize(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t p = data + stride * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3;
      bmp.px[static_cast<size_t>(y * w + x)] =
          (static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16) |
          (static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8) |
          static_cast<unsigned char>(b[p]);
    }
  bmp.ok = true;
  return bmp;
}

std::vector<std::string> catalogueBitmaps() {
  std::vector<std::string> names;
  for (const assets::AssetFile& f : assets::pictureFiles()) names.push_back(f.name);
  return names;
}

int ink(const Bmp& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += b.at(x, y) != 0;
  return n;
}

float brightness(const Bmp& b, int x0, int y0, int w, int h) {
  float sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint32_t c = b.at(x, y);
      sum += static_cast<float>((c >> 16) + ((c >> 8) & 255) + (c & 255));
    }
  return sum;
}

TEST(GeneratedFiles, EveryBitmapIsAnUncompressed24BitBmpWithABlackBackground) {
  const auto names = catalogueBitmaps();
  EXPECT_EQ(names.size(), 76u);
  for (const std::string& name : names) {
    const Bmp b = readBmp(name);
    ASSERT_TRUE(b.ok) << name << ": " << b.why;
    if (name == file::kBlackPicture) continue;
    // Black is the transparent colour: anything else in a corner would draw
    // a visible box around the picture.
    for (auto [x, y] : {std::pair{0, 0}, {b.w - 1, 0}, {0, b.h - 1}, {b.w - 1, b.h - 1}})
      EXPECT_EQ(b.at(x, y), 0u) << name << " corner " << x << "," << y;
    EXPECT_GT(ink(b, 0, 0, b.w, b.h), 0) << name << " is empty";
  }
}

TEST(GeneratedFiles, SheetsAndStripsHaveTheirCellLayout) {
  struct Case {
    std::string name;
    int w, h;
    bool atLeast;
  };
  std::vector<Case> cases = {{file::kDigitPicture, 40, 496, false},
                             {file::kFontPicture, 480, 90, true}};
  for (int k = 1; k <= assets::kWeaponLevels; ++k)
    cases.push_back({file::firePicture(k), 32, 160, false});
  for (const Case& c : cases) {
    const Bmp b = readBmp(c.name);
    ASSERT_TRUE(b.ok) << c.name << ": " << b.why;
    if (c.atLeast) {
      EXPECT_GE(b.w, c.w) << c.name;
      EXPECT_GE(b.h, c.h) << c.name;
    } else {
      EXPECT_EQ(b.w, c.w) << c.name;
      EXPECT_EQ(b.h, c.h) << c.name;
    }
  }
}

TEST(GeneratedFiles, TheDimmerIsNearBlackButNeverTransparent) {
  const Bmp b = readBmp(file::kBlackPicture);
  ASSERT_TRUE(b.ok) << b.why;
  for (std::uint32_t c : b.px) {
    ASSERT_NE(c, 0u);
    ASSERT_LT((c >> 16) + ((c >> 8) & 255) + (c & 255), 24u) << std::hex << c;
  }
}

TEST(GeneratedFiles, FontSheetHasAGlyphInEveryCellButTheBlank) {
  const Bmp b = readBmp(file::kFontPicture);
  ASSERT_TRUE(b.ok) << b.why;
  for (int code = 40; code <= 99; ++code) {
    const int cell = code - 40, cx = (cell % 20) * 24, cy = (cell / 20) * 30;
    if (code == 96)
      EXPECT_EQ(ink(b, cx, cy, 24, 30), 0) << "the blank cell (2,16)";
    else
      EXPECT_GT(ink(b, cx, cy, 24, 30), 20) << "glyph code " << code;
  }
}

// Headings are underlined with a row of "_" glyphs; each must reach both
// edges of its cell, or the rule falls apart into dashes.
TEST(GeneratedFiles, TheUnderscoreSpansItsWholeCell) {
  const Bmp b = readBmp(file::kFontPicture);
  ASSERT_TRUE(b.ok) << b.why;
  const int cell = '_' - 40, cx = (cell % 20) * 24, cy = (cell / 20) * 30;
  EXPECT_GT(ink(b, cx, cy, 1, 30), 0) << "first column";
  EXPECT_GT(ink(b, cx + 23, cy, 1, 30), 0) << "last column";
}

TEST(GeneratedFiles, DigitSheetRowsHoldTwoLayersTheLeftOneBrighter) {
  const Bmp b = readBmp(file::kDigitPicture);
  ASSERT_TRUE(b.ok) << b.why;
  for (int i = 0; i <= 30; ++i) {
    EXPECT_GT(ink(b, 0, 16 * i, 20, 16), 10) << "row " << i;
    EXPECT_GT(ink(b, 20, 16 * i, 20, 16), 10) << "row " << i;
    EXPECT_GT(brightness(b, 0, 16 * i, 20, 16), brightness(b, 20, 16 * i, 20, 16)) << "row " << i;
    // Two-digit numbers need more ink than one digit in the same row height.
    if (i >= 10) {
      EXPECT_GT(ink(b, 20, 16 * i, 20, 16), ink(b, 20, 16 * (i % 10), 20, 16)) << "row " << i;
    }
  }
}

// The game turns these to their heading (or faces them left): in the file
// they point up, so their ink is narrow at the top and wide further down.
TEST(GeneratedFiles, PicturesTurnedToAHeadingPointUp) {
  auto rowWidth = [](const Bmp& b, int y0, int y1, int x0 = 0, int w = -1) {
    if (w < 0) w = b.w;
    int widest = 0;
    for (int y = y0; y < y1; ++y) {
      int lo = b.w, hi = -1;
      for (int x = x0; x < x0 + w; ++x)
        if (b.at(x, y) != 0) lo = std::min(lo, x), hi = std::max(hi, x);
      widest = std::max(widest, hi - lo + 1);
    }
    return widest;
  };
  for (const std::string name : {file::kShipPicture, file::kSingleGunPicture,
                                 file::kHomingShipPicture, file::kAimerPicture}) {
    const Bmp b = readBmp(name);
    ASSERT_TRUE(b.ok) << name << ": " << b.why;
    int top = 0;
    while (top < b.h && ink(b, 0, top, b.w, 1) == 0) ++top;
    EXPECT_LT(rowWidth(b, top, top + b.h / 8) * 3, rowWidth(b, 0, b.h)) << name;
  }
  for (int k = 1; k <= assets::kWeaponLevels; ++k) {
    const Bmp b = readBmp(file::firePicture(k));
    ASSERT_TRUE(b.ok);
    // The flying bolt is taller than wide.
    int top = 32, bottom = -1;
    for (int y = 0; y < 32; ++y)
      if (ink(b, 0, y, 32, 1)) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GT(bottom - top + 1, rowWidth(b, 0, 32, 0, 32)) << "Feuer" << k;
  }
}

// The five frames of every shot strip, by the sprite number of frame 0: the
// player's strips hold them stacked in one file, enemy strips of their own
// one file a frame.
struct ShotStrip {
  int sprite;
  bool warm;
  std::vector<Bmp> frames;
};

std::vector<ShotStrip> shotStrips() {
  std::vector<ShotStrip> strips;
  // Grade 1's strip stays the player's though the homing ship fires it too:
  // it is his fire when he is weakest.
  auto warm = [](int n) {
    return n != assets::fireStrip(1) &&
           std::any_of(kEnemyShots.begin(), kEnemyShots.end(),
                       [n](const EnemyShotRow& s) { return s.sprite == n; });
  };
  auto nameOf = [](int n) {
    for (const assets::AssetFile& f : assets::pictureFiles())
      if (f.number == n) return f.name;
    return std::string();
  };
  for (int level = 1; level <= assets::kWeaponLevels; ++level) {
    const int n = assets::fireStrip(level);
    const Bmp strip = readBmp(nameOf(n));
    ShotStrip s{n, warm(n), {}};
    for (int f = 0; f < assets::kShotFrames && strip.ok; ++f) {
      Bmp frame;
      frame.ok = true;
      frame.w = frame.h = 32;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) frame.px.push_back(strip.at(x, 32 * f + y));
      s.frames.push_back(frame);
    }
    strips.push_back(s);
  }
  for (const EnemyShotRow& row : kEnemyShots) {
    if (row.object == 0) continue;  // a player strip, read above
    ShotStrip s{row.sprite, true, {}};
    for (int f = 0; f < assets::kShotFrames; ++f)
      s.frames.push_back(readBmp(nameOf(row.sprite + f)));
    strips.push_back(s);
  }
  return strips;
}

// Summed red and blue over the ink of a picture.
std::pair<float, float> redAndBlue(const Bmp& b) {
  float r = 0, bl = 0;
  for (std::uint32_t c : b.px) {
    r += static_cast<float>(c >> 16);
    bl += static_cast<float>(c & 255);
  }
  return {r, bl};
}

// The player's own fire and what hurts him are told apart by warmth: every
// strip an enemy fires is warm but grade 1's, which the player flies when he
// is weakest, and every grade of his cool, head and fading pieces alike.
TEST(GeneratedFiles, EnemyFireIsWarmAndThePlayersOwnGradesCool) {
  const auto strips = shotStrips();
  ASSERT_EQ(strips.size(), 19u);
  for (const ShotStrip& s : strips)
    for (size_t f = 0; f < s.frames.size(); ++f) {
      ASSERT_TRUE(s.frames[f].ok) << s.sprite << " frame " << f << ": " << s.frames[f].why;
      const auto [r, b] = redAndBlue(s.frames[f]);
      if (s.warm)
        EXPECT_GT(r, 1.25f * b) << s.sprite << " frame " << f << " is hostile but not warm";
      else
        EXPECT_GT(b, 1.05f * r) << s.sprite << " frame " << f << " is the player's but not cool";
    }
}

// Only the head of a shot hurts; the pieces it leaves behind must read as
// a trail: each smaller and fainter than the one before, all well below the
// head, and still there.
TEST(GeneratedFiles, FadingPiecesShrinkAndDimBehindTheHead) {
  for (const ShotStrip& s : shotStrips()) {
    ASSERT_EQ(s.frames.size(), 5u) << s.sprite;
    const float head = brightness(s.frames[0], 0, 0, 32, 32);
    for (size_t f = 1; f < s.frames.size(); ++f) {
      const Bmp& now = s.frames[f];
      const Bmp& before = s.frames[f - 1];
      ASSERT_TRUE(now.ok) << s.sprite << " frame " << f;
      EXPECT_LT(ink(now, 0, 0, 32, 32), ink(before, 0, 0, 32, 32)) << s.sprite << " frame " << f;
      EXPECT_LT(brightness(now, 0, 0, 32, 32), brightness(before, 0, 0, 32, 32))
          << s.sprite << " frame " << f;
      EXPECT_LT(brightness(now, 0, 0, 32, 32), 0.6f * head) << s.sprite << " frame " << f;
      EXPECT_GT(ink(now, 0, 0, 32, 32), 10) << s.sprite << " frame " << f << " vanished";
    }
  }
}

// A bonus is a letter (or a sign) on a disc; it must read at a glance over
// black and over a cloud: the disc bright, the sign on it dark.
TEST(GeneratedFiles, BonusSignsAreDarkOnABrightDisc) {
  for (const std::string name :
       {file::kShieldBonusPicture, file::kWeaponBonusPicture, file::kPointsBonusPicture,
        file::kRingBombBonusPicture, file::kCardRateFacePicture, file::kCardSpreadFacePicture}) {
    const Bmp b = readBmp(name);
    ASSERT_TRUE(b.ok) << name << ": " << b.why;
    int bright = 0, dark = 0, inside = 0;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(b.w) / 2;
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(b.h) / 2;
        if (dx * dx + dy * dy > 11.f * 11.f) continue;
        const std::uint32_t c = b.at(x, y);
        const auto sum = (c >> 16) + ((c >> 8) & 255) + (c & 255);
        ++inside;
        bright += sum > 360;
        dark += sum < 120;
      }
    EXPECT_GT(bright * 3, inside) << name << ": the disc is not bright";
    EXPECT_GT(dark * 10, inside) << name << ": no dark sign on the disc";
  }
}

TEST(GeneratedFiles, SoundsAreShortLoud16BitPcmThatNeverClips) {
  for (const assets::AssetFile& f : assets::soundFiles()) {
    const std::string& name = f.name;
    std::string path = std::string(KX_GAME_DIR) + "/" + name;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string w = readFile(path);
    ASSERT_GE(w.size(), 46u) << name;
    EXPECT_EQ(w.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(le(w, 20, 2), 1u) << name << " PCM";
    EXPECT_EQ(le(w, 22, 2), 1u) << name << " mono";
    const std::uint32_t rate = le(w, 24, 4);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << name << " rate " << rate;
    EXPECT_EQ(le(w, 34, 2), 16u) << name;
    ASSERT_EQ(w.substr(36, 4), "data") << name;
    const std::uint32_t bytes = le(w, 40, 4);
    ASSERT_EQ(44 + static_cast<size_t>(bytes), w.size()) << name;
    EXPECT_GT(bytes, rate / 50) << name << " too short to hear";
    EXPECT_LT(bytes, rate * 2 * 2) << name << " longer than two seconds";
    int peak = 0;
    for (size_t i = 44; i + 1 < w.size(); i += 2) {
      const auto s = static_cast<std::int16_t>(le(w, i, 2));
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 16000) << name << " too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
  }
}

}  // namespace
