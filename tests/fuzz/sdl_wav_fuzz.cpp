// Sound loading on the SDL backend with the dummy audio driver: only files
// the header check lets through reach SDL_mixer, and what the mixer makes of
// one stays within a fixed multiple of the file, however the header lies.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/common/sound_check.h"
#include "platform/sdl/backend.h"

namespace {

bool openDummyAudio() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool open = platform::checkSound();
  // Before the backend's own record goes at exit, or what it holds leaks.
  std::atexit(platform::releaseServices);
  return open;
}

// The most the mixer's copy can grow by: from the lowest rate to the
// device's 44100 Hz (under 6 times), from mono to stereo, from 8 to 16 bits.
constexpr std::uint64_t kMostGrowth = 6 * 2 * 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = openDummyAudio();
  FUZZ_CHECK(ready);
  fuzz::programFolder();
  const std::string_view bytes = fuzz::bytesOf(data, size);
  fuzz::writeFile("WAV\\in.wav", bytes);
  if (!platform::loadClip(1, "WAV\\in.wav")) return 0;
  FUZZ_CHECK(platform::plausibleWav(bytes.substr(0, platform::kWavHeadBytes), size));
  const Mix_Chunk* chunk = platform::sdl::backend().chunks.at(1);
  FUZZ_CHECK(chunk->alen <= kMostGrowth * size + 4096);
  return 0;
}
