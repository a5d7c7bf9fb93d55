// The SDL backend refuses a picture whose header claims more than the file
// holds before SDL_LoadBMP can allocate for it: a 154-byte file claiming
// 16000 x 16000 pixels once cost the game 700 MB.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/bmp.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "support/program_dir.h"

namespace {

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(SdlPictureCheck, ImplausibleHeadersCountAsMissingAndCostNoMemory) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::checkDisplay() && platform::checkQuads() && platform::openScreen(1024, 768))
      << SDL_GetError();
  TempProgramDir dir;
  std::string claim = platform::encodeBmp24(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF));
  claim.resize(154, '\0');
  const std::string sides[] = {std::string("\x80\x3E\0\0\x80\x3E\0\0", 8),       // 16000 x 16000
                               std::string("\x40\x1F\0\0\xC0\xE0\xFF\xFF", 8)};  // 8000 x -8000
  for (const std::string& side : sides) {
    claim.replace(18, 8, side);
    dir.write("BMP\\claims.bmp", claim);
    const long before = peakKilobytes();
    EXPECT_FALSE(platform::loadSprite(7, "BMP\\claims.bmp"));
    EXPECT_LT(peakKilobytes() - before, 20 * 1024);
  }
  EXPECT_FALSE(platform::hasSprite(7));

  // A picture of the game's own form still loads.
  dir.write("BMP\\fine.bmp", platform::encodeBmp24(3, 2, std::vector<std::uint32_t>(6, 0x102030)));
  ASSERT_TRUE(platform::loadSprite(7, "BMP\\fine.bmp"));
  EXPECT_EQ(platform::spriteWidth(7), 3);
  platform::releaseServices();
}

// The icon is read before the first frame: a 54-byte file claiming
// 30000 x 30000 pixels would cost gigabytes there, so it takes the same check.
TEST(SdlPictureCheck, TheWindowIconRefusesAnImplausibleFile) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::checkDisplay() && platform::checkQuads() && platform::openScreen(1024, 768))
      << SDL_GetError();
  SDL_Window* window = platform::sdl::backend().window;
  TempProgramDir dir;
  std::string claim = platform::encodeBmp24(1, 1, {0});
  claim.replace(18, 8, std::string("\x30\x75\x00\x00\x30\x75\x00\x00", 8));  // 30000 x 30000
  claim.resize(54);
  dir.write("BMP\\icon.bmp", claim);
  const long before = peakKilobytes();
  EXPECT_FALSE(platform::sdl::setWindowIcon(window, platform::nativePath("BMP\\icon.bmp")));
  EXPECT_LT(peakKilobytes() - before, 20 * 1024);
  EXPECT_FALSE(platform::sdl::setWindowIcon(window, platform::nativePath("BMP\\none.bmp")));
  // Whole, so SDL alone would take it, but wider than any picture of ours.
  dir.write("BMP\\icon.bmp", platform::encodeBmp24(static_cast<int>(platform::kMaxBmpSide) + 1, 1,
                                                   std::vector<std::uint32_t>(8193, 0xFFFFFF)));
  EXPECT_FALSE(platform::sdl::setWindowIcon(window, platform::nativePath("BMP\\icon.bmp")));

  dir.write("BMP\\icon.bmp", platform::encodeBmp24(2, 2, {0, 0xFFFFFF, 0x808080, 0}));
  EXPECT_TRUE(platform::sdl::setWindowIcon(window, platform::nativePath("BMP\\icon.bmp")));
  platform::releaseServices();
}

// Black is space in the ship's picture; on a panel or a task bar it must not
// show as a black square, while the ship's own dark colours stay opaque.
TEST(SdlPictureCheck, TheIconSeesThroughBlackOnly) {
  TempProgramDir dir;
  const std::vector<std::uint32_t> pixels{0x000000, 0xFFFFFF, 0x010000, 0x000001};
  dir.write("BMP\\icon.bmp", platform::encodeBmp24(2, 2, pixels));
  SDL_Surface* icon = platform::sdl::iconPicture(platform::nativePath("BMP\\icon.bmp"));
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(SDL_LockSurface(icon), 0);
  for (int i = 0; i < 4; ++i) {
    auto* row = reinterpret_cast<const std::uint8_t*>(icon->pixels) + (i / 2) * icon->pitch;
    const std::uint32_t texel = reinterpret_cast<const std::uint32_t*>(row)[i % 2];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(texel, icon->format, &r, &g, &b, &a);
    SCOPED_TRACE(i);
    EXPECT_EQ(a, pixels[static_cast<std::size_t>(i)] == 0 ? 0 : 255);
    EXPECT_EQ((r << 16) | (g << 8) | b, a == 0 ? 0u : pixels[static_cast<std::size_t>(i)]);
  }
  SDL_UnlockSurface(icon);
  SDL_FreeSurface(icon);
}

}  // namespace
