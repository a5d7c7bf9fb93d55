/*
 * Checks that a BMP's header is consistent and its pixel rows fit in the file, and builds 24-bit
 * BMPs in memory. The check runs in stages: the file's first bytes and its size are fetched, the
 * header is parsed into one common form, then format, dimensions and data extent are tested in
 * turn. Pixels are not decoded. Encoding is independent of the check and shares no state with it.
 */
#include "platform/common/bmp.h"

#include "platform/common/file_head.h"

namespace platform {

namespace {

// The pieces of a BMP the check needs, from either header family.
struct BmpHeader {
  std::uint64_t pixelOffset = 0;
  std::uint64_t infoSize = 0;
  long long width = 0;
  long long height = 0;  // negative: rows from the top
  std::uint32_t planes = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint64_t colours = 0;  // palette entries as stored
  std::uint64_t paletteEntryBytes = 4;
};

constexpr std::uint32_t kPlainRgb = 0;
constexpr std::uint32_t kBitFields = 3;

bool knownInfoSize(std::uint64_t size) {
  // OS/2 1.x, then Windows 3 and its extensions up to version 5.
  for (std::uint64_t s : {12u, 40u, 52u, 56u, 108u, 124u})
    if (size == s) return true;
  return false;
}

// The first 18 bytes reach just past the header size field; the second length test then covers
// every fixed offset read below. False leaves h partly filled.
bool readHeader(std::string_view head, BmpHeader& h) {
  if (head.size() < 18 || head[0] != 'B' || head[1] != 'M') return false;
  h.pixelOffset = le32(head, 10);
  h.infoSize = le32(head, 14);
  if (!knownInfoSize(h.infoSize) || head.size() < 14 + h.infoSize) return false;
  if (h.infoSize == 12) {
    h.width = le16(head, 18);
    h.height = le16(head, 20);
    h.planes = le16(head, 22);
    h.bitsPerPixel = le16(head, 24);
    h.paletteEntryBytes = 3;
    // This header stores no colour count, so the palette is always full: 8 bits give 256 entries
    // of 3 bytes.
    h.colours = h.bitsPerPixel <= 8 ? 1u << h.bitsPerPixel : 0;
    return true;
  }
  h.width = static_cast<std::int32_t>(le32(head, 18));
  h.height = static_cast<std::int32_t>(le32(head, 22));
  h.planes = le16(head, 26);
  h.bitsPerPixel = le16(head, 28);
  h.compression = le32(head, 30);
  const std::uint32_t used = le32(head, 46);
  // The test also keeps the shift small. A stored count of 0 means the full palette, so 4 bits
  // with 0 stored give 16 entries.
  if (h.bitsPerPixel <= 8) {
    if (used > (1u << h.bitsPerPixel)) return false;
    h.colours = used == 0 ? 1u << h.bitsPerPixel : used;
  }
  return true;
}
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
}  // namespace

bool plausibleBmp(std::string_view head, std::uint64_t fileSize) {
  BmpHeader h;
  if (!readHeader(head, h)) return false;
  const std::uint32_t bpp = h.bitsPerPixel;
  if (h.planes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Run-length and embedded JPEG or PNG data can unpack to any size from a
  // few bytes; the game's pictures never use them.
  if (h.compression != kPlainRgb && !(h.compression == kBitFields && (bpp == 16 || bpp == 32)))
    return false;

  // Widened to 64 bits, even the lowest 32-bit height can be negated and the product below cannot
  // overflow.
  const long long rows = h.height < 0 ? -h.height : h.height;
  if (h.width <= 0 || rows == 0 || h.width > kMaxBmpSide || rows > kMaxBmpSide ||
      h.width * rows > kMaxBmpPixels)
    return false;

  // Headers, masks and palette come before the rows, and the rows, each
  // padded to four bytes, have to be in the file in full.
  std::uint64_t tables = 14 + h.infoSize;
  // A 40-byte header is followed by three 4-byte masks; the longer ones hold them inside.
  if (h.compression == kBitFields && h.infoSize == 40) tables += 12;
  tables += h.colours * h.paletteEntryBytes;
  if (h.pixelOffset < tables) return false;
  // Five pixels at 24 bits: (120 + 31) / 32 * 4 = 16 bytes, 15 of them used.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(h.width) * bpp + 31) / 32 * 4;
  const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(rows);
  // The offset is compared first, so the unsigned subtraction cannot wrap.
  return h.pixelOffset <= fileSize && pixelBytes <= fileSize - h.pixelOffset;
}

bool plausibleBmpFile(const std::string& nativePath) {
  std::string head;
  std::uint64_t size = 0;
  return readFileHead(nativePath, kBmpHeadBytes, head, size) && plausibleBmp(head, size);
}

// Needs w * h pixels, top row first, with blue in the lowest byte; the highest byte is dropped.
std::string encodeBmp24(int w, int h, const std::vector<std::uint32_t>& pixels) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);
  std::string out;
  out.reserve(54 + imageBytes);
  out += "BM";
  put32(out, 54 + imageBytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(w));
  put32(out, static_cast<std::uint32_t>(h));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // BI_RGB
  put32(out, imageBytes);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // A positive height means rows stored from the bottom up, so the last one goes first.
  for (int y = h - 1; y >= 0; --y) {
    const std::uint32_t* row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<char>(row[x] & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 8) & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 16) & 0xFF));
    }
    out.append(rowBytes - static_cast<std::uint32_t>(w) * 3, '\0');
  }
  return out;
}

}  // namespace platform
