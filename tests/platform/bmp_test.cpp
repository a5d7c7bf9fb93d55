// The picture check both backends run before a decoder sees a file: what a
// damaged or hostile header claims must never turn into an allocation.
#include "platform/common/bmp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/program_dir.h"

namespace {

// BMP fields are little-endian, so the low byte goes first. at() throws on an offset past the end,
// so a wrong offset cannot write outside the string.
void set16(std::string& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<char>(v & 0xFF);
  b.at(at + 1) = static_cast<char>((v >> 8) & 0xFF);
}
void set32(std::string& b, std::size_t at, std::uint32_t v) {
  set16(b, at, v & 0xFFFF);
  set16(b, at + 2, v >> 16);
}

std::string picture24(int w, int h) {
  return platform::encodeBmp24(w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0x123456));
}

// An 8-bit picture with a full palette of 256 entries.
std::string picture8(int w, int h) {
  // Rows are padded to a multiple of four bytes: a width of 3 gives (3 + 3) & ~3 = 4, a width of 5
  // gives 8.
  const std::uint32_t row = (static_cast<std::uint32_t>(w) + 3) & ~3u;
  // Keeps the 14-byte file header and the 40-byte info header. The palette takes 256 entries of 4
  // bytes, so the pixels start at 54 + 1024 = 1078.
  std::string b = picture24(1, 1).substr(0, 54);
  set16(b, 28, 8);
  set32(b, 10, 54 + 1024);
  b += std::string(1024, '\x40');
  b += std::string(row * static_cast<std::uint32_t>(h), '\x07');
  set32(b, 18, static_cast<std::uint32_t>(w));
  set32(b, 22, static_cast<std::uint32_t>(h));
  return b;
}

struct Case {
  const char* what;
  std::string bytes;
  bool plausible;
};

// Works on its own copy, so one base picture serves many cases. A 4-byte write to the planes at 26
// would also overwrite the bits per pixel at 28, hence the width of 2 for such fields.
std::string edited(std::string b, std::size_t at, std::uint32_t v, int width = 4) {
  if (width == 2)
    set16(b, at, v);
  else
    set32(b, at, v);
  return b;
}

TEST(PlausibleBmp, AcceptsRealPicturesAndRefusesWhatAHeaderCannotBack) {
  const std::string p = picture24(5, 3);  // rows of 16 bytes, 48 bytes of pixels
  // The pixel data still fits at 32 bits: two 24-bit pixels take 6 bytes padded to 8, two 32-bit
  // ones take 8. Compression 3 means bit fields, whose three 4-byte masks move the pixels from 54
  // to 66.
  std::string bitFields = edited(edited(picture24(2, 2), 28, 32, 2), 30, 3);
  bitFields.insert(54, std::string(12, '\0'));
  bitFields = edited(bitFields, 10, 66);
  // This header has 12 bytes and 16-bit sides, so the pixels start at 14 + 12 = 26; two rows of 6
  // bytes padded to 8 give the 16 bytes appended.
  std::string os2(26, '\0');
  os2[0] = 'B';
  os2[1] = 'M';
  set32(os2, 10, 26);
  set32(os2, 14, 12);
  set16(os2, 18, 2);
  set16(os2, 20, 2);
  set16(os2, 22, 1);
  set16(os2, 24, 24);
  os2 += std::string(16, '\x11');
  // The file of the report: 154 bytes claiming 16000 x 16000.
  std::string claims16000 = edited(edited(picture24(4, 4), 18, 16000), 22, 16000);
  claims16000.resize(154, '\0');

  const Case cases[] = {
      {"the game's own 24-bit form", p, true},
      {"rows from the top", edited(p, 22, static_cast<std::uint32_t>(-3)), true},
      {"8 bits with its palette", picture8(3, 2), true},
      {"32-bit bit fields with masks after the header", bitFields, true},
      {"OS/2 header", os2, true},
      {"16000 x 16000 in 154 bytes", claims16000, false},
      {"not BM", edited(p, 0, 'X', 2), false},
      {"header shorter than the file header", p.substr(0, 17), false},
      {"unknown info header size", edited(p, 14, 41), false},
      {"info header past the end", p.substr(0, 40), false},
      {"one pixel byte short", p.substr(0, p.size() - 1), false},
      {"pixels start past the end", edited(p, 10, 1000), false},
      {"pixels start inside the header", edited(p, 10, 40), false},
      {"zero width", edited(p, 18, 0), false},
      {"negative width", edited(p, 18, static_cast<std::uint32_t>(-5)), false},
      {"zero height", edited(p, 22, 0), false},
      {"most negative height", edited(p, 22, 0x80000000u), false},
      {"two planes", edited(p, 26, 2, 2), false},
      {"7 bits per pixel", edited(p, 28, 7, 2), false},
      {"run-length compressed", edited(picture8(3, 2), 30, 1), false},
      {"JPEG inside", edited(p, 30, 4), false},
      {"bit fields on 24 bits", edited(p, 30, 3), false},
      {"more colours than 8 bits hold", edited(picture8(3, 2), 46, 257), false},
      {"palette runs into the pixels", edited(picture8(3, 2), 10, 54 + 1000), false},
      {"side beyond the limit in a file that has the rows",
       edited(edited(picture8(1, 1), 18, 9000), 22, 1), false},
      {"empty file", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::plausibleBmp(c.bytes, c.bytes.size()), c.plausible) << c.what;

  // What the pixel bound allows is also what the file has to hold.
  std::string wide = picture8(1, 1);
  wide = edited(edited(wide, 18, 2048), 22, 2048);
  EXPECT_FALSE(platform::plausibleBmp(wide, wide.size()));
  // The size is passed apart from the bytes, so a file of four megabytes can be claimed without
  // building it. One row more is refused below, although the size passed there covers it.
  EXPECT_TRUE(platform::plausibleBmp(wide, 54 + 1024 + 2048ull * 2048));
  wide = edited(wide, 22, 2049);
  EXPECT_FALSE(platform::plausibleBmp(wide, 54 + 1024 + 2048ull * 2049)) << "over the pixel bound";
}

TEST(PlausibleBmp, OnDiskOnlyRegularFilesCount) {
  TempProgramDir dir;
  dir.write("BMP\\ok.bmp", picture24(3, 3));
  // The whole file has 54 + 3 * 12 = 90 bytes; cutting it to 60 keeps the headers and loses
  // pixels.
  dir.write("BMP\\short.bmp", picture24(3, 3).substr(0, 60));
  ::mkfifo(dir.native("BMP\\pipe.bmp").c_str(), 0600);
  EXPECT_TRUE(platform::plausibleBmpFile(dir.native("BMP\\ok.bmp")));
  EXPECT_FALSE(platform::plausibleBmpFile(dir.native("BMP\\short.bmp")));
  EXPECT_FALSE(platform::plausibleBmpFile(dir.native("BMP\\missing.bmp")));
  EXPECT_FALSE(platform::plausibleBmpFile(dir.native("BMP")));
  // Opening a pipe for reading normally waits for a writer, and here none ever comes.
  EXPECT_FALSE(platform::plausibleBmpFile(dir.native("BMP\\pipe.bmp"))) << "and it must not block";
}

}  // namespace
