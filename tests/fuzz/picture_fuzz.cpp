// Picture loading on the headless backend: only plausible files reach SDL's
// decoder, and a picture that loads saves and loads back pixel for pixel.
#include "fuzz_support.h"
#include "picture_check.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::programFolder();
  headless::reset();
  fuzz::checkPictureRoundTrip(fuzz::bytesOf(data, size), headless::spritePixel);
  return 0;
}
