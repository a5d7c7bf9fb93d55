// A minimal RGB picture and its PNG file (zlib does the compression).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace journey {

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;  // w * h * 3, rows top to bottom
  Picture(int width, int height, std::uint32_t fill);
  void set(int x, int y, std::uint32_t rgb);  // outside the picture: ignored
  void fill(int x, int y, int w, int h, std::uint32_t rgb);
  // Mixes a colour over what is there (alpha 0..255).
  void blend(int x, int y, int w, int h, std::uint32_t rgb, int alpha);
  // Digits and a few capitals in a 3 x 5 font, `scale` pixels per dot.
  void text(int x, int y, const std::string& s, std::uint32_t rgb, int scale = 1);
};

bool writePng(const std::string& path, const Picture& p);

}  // namespace journey
