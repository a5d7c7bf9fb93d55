// The one BMP form the game writes: uncompressed 24 bits, bottom-up rows
// padded to four bytes, the 40-byte BITMAPINFOHEADER, which every viewer
// reads and the loader takes back. Shared by the headless backend and the
// asset generator. Also the check both backends run on a picture file
// before a decoder may allocate anything for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Far beyond any picture of the game (the largest is the 1024 x 768
// screenshot), far below what could hurt the machine.
constexpr long long kMaxBmpSide = 8192;
constexpr long long kMaxBmpPixels = 4LL << 20;
// The most header bytes the check looks at: file header, the largest info
// header and the colour masks that may follow a 40-byte one.
constexpr std::size_t kBmpHeadBytes = 14 + 124 + 12;

// True when the header describes an uncompressed (or bit-field) picture of
// plausible size whose headers, palette and rows all lie inside a file of
// fileSize bytes. head: the file's first bytes, kBmpHeadBytes or the whole
// file when shorter.
bool plausibleBmp(std::string_view head, std::uint64_t fileSize);
// The same for a file on disk; anything but a regular file is implausible.
bool plausibleBmpFile(const std::string& nativePath);

// pixels: w * h values 0xRRGGBB, row by row from the top.
std::string encodeBmp24(int w, int h, const std::vector<std::uint32_t>& pixels);

}  // namespace platform
