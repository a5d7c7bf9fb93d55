// The sound check: a damaged or hostile WAV header never reaches the mixer,
// every plain PCM clip the game could ship does.
#include "platform/common/sound_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "support/program_dir.h"

namespace {

// Appends the low `bytes` bytes of v, lowest first, which is the order WAV numbers use. With 4
// bytes, 22050 (0x5622) becomes 22 56 00 00. Bits above the requested width are dropped.
void putLE(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV as a writer would make it; each field can be spoilt on its own.
struct Wav {
  // Untouched, these defaults give a mono clip of 444 bytes: 12 for the RIFF header and WAVE tag,
  // 24 for fmt, 8 for the data header and 400 of samples.
  std::uint32_t format = 1;
  std::uint32_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint32_t bits = 16;
  std::uint32_t dataBytes = 400;
  std::string before;  // chunks between the WAVE tag and fmt
  // Changes both the size written in the chunk and the bytes that really follow it, so the chunk
  // stays consistent with itself.
  std::uint32_t fmtSize = 16;
  bool dataFirst = false;
  // Zero: the value that follows from the fields above.
  std::uint32_t blockAlign = 0;
  std::uint32_t byteRate = 0;
  // The claimed sizes alter only the number in the header. The bytes that follow stay as they are,
  // which is how a header comes to promise more than the file holds.
  std::uint32_t claimedData = 0;
  std::uint32_t claimedRiff = 0;

  std::string bytes() const {
    // 16-bit mono gives 1 * 16 / 8 = 2. The division is whole-numbered, so 4 bits mono gives 0,
    // and the byte rate derived from it is then 0 too.
    const std::uint32_t align = blockAlign ? blockAlign : channels * bits / 8;
    std::string fmt = "fmt ";
    putLE(fmt, fmtSize, 4);
    putLE(fmt, format, 2);
    putLE(fmt, channels, 2);
    putLE(fmt, rate, 4);
    putLE(fmt, byteRate ? byteRate : rate * align, 4);
    putLE(fmt, align, 2);
    putLE(fmt, bits, 2);
    fmt.append(fmtSize > 16 ? fmtSize - 16 : 0, '\0');
    // The 8 covers the chunk's id and size field. A size of 14 therefore leaves 22 bytes and cuts
    // off the bits field written last.
    if (fmtSize < 16) fmt.resize(8 + fmtSize);
    std::string data = "data";
    putLE(data, claimedData ? claimedData : dataBytes, 4);
    data.append(dataBytes, '\x40');
    const std::string body = "WAVE" + before + (dataFirst ? data + fmt : fmt + data);
    std::string w = "RIFF";
    // The RIFF size leaves out the tag and the size field itself, so it is the file length less 8:
    // 436 for the default clip.
    putLE(w, claimedRiff ? claimedRiff : static_cast<std::uint32_t>(body.size()), 4);
    return w + body;
  }
};

// An odd-sized chunk is followed by a pad byte that its size field doesn't count. Size 13 writes
// 13 but appends 14 bytes, so a reader that skips only 13 would miss the next chunk.
std::string chunk(const std::string& id, std::uint32_t size) {
  std::string c = id;
  putLE(c, size, 4);
  c.append(size + (size & 1), 'x');
  return c;
}

// Takes a plain function pointer, so the lambdas passed in can't capture anything. Each call
// starts from a fresh default Wav, so no change leaks into another case.
Wav with(void (*change)(Wav&)) {
  Wav w;
  change(w);
  return w;
}

TEST(PlausibleWav, OnlyPlainPcmWhoseHeaderMatchesItsSize) {
  struct Case {
    const char* what;
    std::string bytes;
    bool plausible;
  };
  const Case cases[] = {
      {"the game's own form", Wav{}.bytes(), true},
      {"lowest rate, 8 bits", with([](Wav& w) { w.rate = 8000, w.bits = 8; }).bytes(), true},
      {"highest rate, stereo", with([](Wav& w) { w.rate = 192000, w.channels = 2; }).bytes(), true},
      {"an odd-sized chunk before fmt, padded",
       with([](Wav& w) { w.before = chunk("LIST", 13); }).bytes(), true},
      {"a longer fmt chunk", with([](Wav& w) { w.fmtSize = 18; }).bytes(), true},
      {"no samples", with([](Wav& w) { w.dataBytes = 0; }).bytes(), true},
      // The mixer would resample 1 Hz up to the device rate: 44100 times the file.
      {"1 Hz", with([](Wav& w) { w.rate = 1; }).bytes(), false},
      {"just below the lowest rate", with([](Wav& w) { w.rate = 7999; }).bytes(), false},
      {"just above the highest rate", with([](Wav& w) { w.rate = 192001; }).bytes(), false},
      {"no channels", with([](Wav& w) { w.channels = 0; }).bytes(), false},
      {"three channels", with([](Wav& w) { w.channels = 3; }).bytes(), false},
      {"24 bits", with([](Wav& w) { w.bits = 24; }).bytes(), false},
      {"4 bits", with([](Wav& w) { w.bits = 4; }).bytes(), false},
      {"ADPCM", with([](Wav& w) { w.format = 2; }).bytes(), false},
      {"extensible", with([](Wav& w) { w.format = 0xFFFE; }).bytes(), false},
      {"block size against channels and bits", with([](Wav& w) { w.blockAlign = 4; }).bytes(),
       false},
      {"byte rate against the rate", with([](Wav& w) { w.byteRate = 1; }).bytes(), false},
      {"data beyond the file", with([](Wav& w) { w.claimedData = 1u << 30; }).bytes(), false},
      {"data one byte beyond the file", with([](Wav& w) { w.claimedData = 401; }).bytes(), false},
      {"RIFF size beyond the file", with([](Wav& w) { w.claimedRiff = 1u << 30; }).bytes(), false},
      {"a chunk before fmt beyond the file",
       with([](Wav& w) { w.before = "LIST" + std::string("\xff\xff\xff\x7f", 4); }).bytes(), false},
      {"data before fmt", with([](Wav& w) { w.dataFirst = true; }).bytes(), false},
      {"fmt too short", with([](Wav& w) { w.fmtSize = 14; }).bytes(), false},
      {"headers past what is looked at",
       with([](Wav& w) { w.before = chunk("LIST", platform::kWavHeadBytes); }).bytes(), false},
      {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI ", false},
      {"not RIFF", "RIFX" + Wav{}.bytes().substr(4), false},
      {"only the tags", "RIFF\x04\0\0\0WAVE", false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The check gets only the start of the file, with the full length passed separately. For
    // shorter files substr simply returns everything.
    const std::string head = c.bytes.substr(0, platform::kWavHeadBytes);
    EXPECT_EQ(platform::plausibleWav(head, c.bytes.size()), c.plausible);
  }
  // Cut anywhere, the game's own form is refused: its data no longer fits.
  const std::string whole = Wav{}.bytes();
  // Cuts run 0, 7, 14 up to 441, all short of the full 444 bytes, so at least three sample bytes
  // are missing each time.
  for (std::size_t cut = 0; cut < whole.size(); cut += 7)
    EXPECT_FALSE(platform::plausibleWav(whole.substr(0, cut), cut)) << "cut at " << cut;
}

TEST(PlausibleWav, OnDiskOnlyRegularFilesCount) {
  TempProgramDir dir;
  dir.write("WAV\\ok.wav", Wav{}.bytes());
  // 60 bytes keep the whole 44-byte header but only 16 of the 400 sample bytes it announces.
  dir.write("WAV\\short.wav", Wav{}.bytes().substr(0, 60));
  ::mkfifo(dir.native("WAV\\pipe.wav").c_str(), 0600);
  EXPECT_TRUE(platform::plausibleWavFile(dir.native("WAV\\ok.wav")));
  EXPECT_FALSE(platform::plausibleWavFile(dir.native("WAV\\short.wav")));
  EXPECT_FALSE(platform::plausibleWavFile(dir.native("WAV\\missing.wav")));
  EXPECT_FALSE(platform::plausibleWavFile(dir.native("WAV")));
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a check
  // that simply opened it would hang the test.
  EXPECT_FALSE(platform::plausibleWavFile(dir.native("WAV\\pipe.wav"))) << "and it must not block";
}

}  // namespace
