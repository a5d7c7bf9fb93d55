// The desktop icons: the player's ship as PNG files in the icon theme's
// folder layout.
#pragma once

#include <string>

#include "image.h"

namespace gen {

inline constexpr int kIconSizes[] = {48, 64, 128, 256};

// 8-bit RGBA PNG; "" if libpng refuses the picture.
std::string encodePng(const RgbaImage& img);
RgbaImage drawIcon(int size);
// <dir>/<n>x<n>/apps/keldorax.png for every size.
bool writeIcons(const std::string& dir);

}  // namespace gen
