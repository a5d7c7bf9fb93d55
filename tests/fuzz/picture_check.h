// The round trip both picture harnesses check: a picture that loads saves,
// loads back, and has every pixel it had. The backend supplies how to read a
// sprite's pixel.
#pragma once

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/common/bmp.h"
#include "platform/platform.h"

namespace fuzz {

template <class PixelOf>
void checkPictureRoundTrip(std::string_view bytes, PixelOf pixelOf) {
  writeFile("BMP\\in.bmp", bytes);
  if (!platform::loadSprite(1, "BMP\\in.bmp")) return;
  // Only what the header check lets through ever reaches a decoder.
  FUZZ_CHECK(platform::plausibleBmp(bytes.substr(0, platform::kBmpHeadBytes), bytes.size()));
  const int w = platform::spriteWidth(1);
  const int h = platform::spriteHeight(1);
  FUZZ_CHECK(w > 0 && h > 0 && static_cast<long long>(w) * h <= platform::kMaxBmpPixels);
  FUZZ_CHECK(platform::saveSprite(1, "BMP\\out.bmp"));
  FUZZ_CHECK(platform::loadSprite(2, "BMP\\out.bmp"));
  FUZZ_CHECK(platform::spriteWidth(2) == w && platform::spriteHeight(2) == h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) FUZZ_CHECK(pixelOf(1, x, y) == pixelOf(2, x, y));
}

}  // namespace fuzz
