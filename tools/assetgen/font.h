// Text shapes from a TrueType font, as coverage masks the art can sample.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct Mask {
  int w = 0, h = 0;
  int ascent = 0;  // font ascent in mask pixels: the baseline's row
  std::vector<float> a;
  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0.f;
    return a[static_cast<size_t>(y * w + x)];
  }
  // Bilinear coverage at a fractional mask position.
  float sample(float x, float y) const;
  // Rows and columns that hold ink.
  void inkBounds(int& x0, int& y0, int& x1, int& y1) const;
};

enum class Face { Bold, CondensedBold };

// Opens the fonts once; false when a font file is missing.
bool openFonts();
void closeFonts();
// UTF-8 text rendered anti-aliased at px pixels per em.
Mask renderText(Face face, int px, const std::string& utf8);

}  // namespace gen
