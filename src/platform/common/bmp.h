// The one BMP form the game writes: uncompressed 24 bits, bottom-up rows
// padded to four bytes, the 40-byte BITMAPINFOHEADER, which every viewer
// reads and the loader takes back. Shared by the headless backend and the
// asset generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// pixels: w * h values 0xRRGGBB, row by row from the top.
std::string encodeBmp24(int w, int h, const std::vector<std::uint32_t>& pixels);

}  // namespace platform
