// Picture loading on the SDL backend, with a real (software) renderer on the
// dummy video driver so every picture also goes into the atlas: only
// plausible files reach SDL_LoadBMP, and a picture that loads saves and
// loads back pixel for pixel.
#include <cstdlib>

#include "fuzz_support.h"
#include "picture_check.h"
#include "platform/sdl/backend.h"

namespace {

bool openDummyScreen() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool open = platform::checkDisplay() && platform::checkQuads() && platform::openScreen(1024, 768);
  // Before the backend's own record goes at exit, or what it holds leaks.
  std::atexit(platform::releaseServices);
  return open;
}

std::uint32_t pixelOf(int n, int x, int y) {
  const SDL_Surface* s = platform::sdl::backend().sprites[n].surface;
  const auto* row =
      static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = openDummyScreen();
  FUZZ_CHECK(ready);
  fuzz::programFolder();
  // Replaced sprites keep their atlas room until the end; a long run would
  // fill page after page. A page is large and slow to make, so it is only
  // given up once a second one was needed.
  if (platform::sdl::backend().pages.size() > 1) platform::sdl::releaseSprites();
  fuzz::checkPictureRoundTrip(fuzz::bytesOf(data, size), pixelOf);
  return 0;
}
