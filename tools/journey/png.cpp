/*
 * Paints into an RGB byte buffer and encodes it as a PNG file. Colours are 0xRRGGBB. fill and text
 * end in set, which drops dots outside the picture, while blend clips its own loops because it
 * also reads the old bytes. writePng copies the rows out with a filter byte before each, deflates
 * them as one block and wraps the result in chunks.
 */
#include "journey/png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace journey {

namespace {

// PNG numbers are big-endian: 258 goes out as 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  // The length counts the data alone, while the CRC also covers the four type letters, so `start`
  // is taken after the length is written.
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

// Rows of three dots, top to bottom, bit 2 the left dot.
const std::map<char, std::array<int, 5>>& font() {
  static const std::map<char, std::array<int, 5>> f{
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
      {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
      {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
      {'9', {7, 5, 7, 1, 7}}, {'L', {4, 4, 4, 4, 7}}, {'K', {5, 5, 6, 5, 5}},
      {'M', {5, 7, 7, 5, 5}}, {'E', {7, 4, 6, 4, 7}}, {'N', {7, 5, 5, 5, 5}},
      {'D', {6, 5, 5, 5, 6}}, {'W', {5, 5, 7, 7, 5}}, {'A', {7, 5, 7, 5, 5}},
      {'R', {7, 5, 6, 5, 5}}, {'P', {7, 5, 7, 4, 4}}, {'X', {5, 5, 2, 5, 5}},
      {'S', {7, 4, 7, 1, 7}}, {'O', {7, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
      {'I', {7, 2, 2, 2, 7}}, {'C', {7, 4, 4, 4, 7}}, {'H', {5, 5, 7, 5, 5}},
      {'T', {7, 2, 2, 2, 2}}, {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}},
      {'B', {6, 5, 6, 5, 6}}, {'U', {5, 5, 5, 5, 7}}, {'-', {0, 0, 7, 0, 0}}};
  return f;
}

}  // namespace

Picture::Picture(int width, int height, std::uint32_t color)
    : w(width), h(height), rgb(static_cast<std::size_t>(width * height * 3)) {
  fill(0, 0, w, h, color);
}

void Picture::set(int x, int y, std::uint32_t c) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  // Three bytes a pixel: in a picture 10 wide, (2, 1) starts at byte 36.
  std::size_t i = static_cast<std::size_t>((y * w + x) * 3);
  rgb[i] = static_cast<std::uint8_t>(c >> 16);
  rgb[i + 1] = static_cast<std::uint8_t>(c >> 8);
  rgb[i + 2] = static_cast<std::uint8_t>(c);
}

void Picture::fill(int x, int y, int fw, int fh, std::uint32_t c) {
  for (int j = y; j < y + fh; ++j)
    for (int i = x; i < x + fw; ++i) set(i, j, c);
}

void Picture::blend(int x, int y, int fw, int fh, std::uint32_t c, int alpha) {
  for (int j = std::max(y, 0); j < std::min(y + fh, h); ++j)
    for (int i = std::max(x, 0); i < std::min(x + fw, w); ++i) {
      std::size_t k = static_cast<std::size_t>((j * w + i) * 3);
      for (int ch = 0; ch < 3; ++ch) {
        int src = static_cast<int>((c >> (16 - 8 * ch)) & 0xFF);
        // 200 over 100 with alpha 51 gives (10200 + 20400) / 255 = 120; alpha 255 replaces the old
        // value, 0 keeps it.
        rgb[k + ch] = static_cast<std::uint8_t>((src * alpha + rgb[k + ch] * (255 - alpha)) / 255);
      }
    }
}

void Picture::text(int x, int y, const std::string& s, std::uint32_t c, int scale) {
  for (char ch : s) {
    auto it = font().find(ch);
    if (it != font().end())
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (it->second[row] & (4 >> col)) fill(x + col * scale, y + row * scale, scale, scale, c);
    // Three dots and a gap. Characters missing from the font move on too, so a space leaves a
    // blank cell.
    x += 4 * scale;
  }
}

bool writePng(const std::string& path, const Picture& p) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>((p.w * 3 + 1) * p.h));
  for (int y = 0; y < p.h; ++y) {
    raw.push_back(0);  // no filter
    auto row = p.rgb.begin() + static_cast<std::ptrdiff_t>(y * p.w * 3);
    raw.insert(raw.end(), row, row + p.w * 3);
  }
  // packedSize goes in as the room available, the worst case, and comes back as the length used;
  // the resize below cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(p.w));
  put32(header, static_cast<std::uint32_t>(p.h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first so that the file is closed after a short write too, and its result counts
  // because buffered bytes may fail to go out only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace journey
