/*
 * Checks a picture file, decodes it and converts the result to one pixel format.
 */
#include "platform/common/picture.h"

#include "platform/common/bmp.h"

namespace platform {

SDL_Surface* loadPicture(const std::string& nativePath) {
  if (!plausibleBmpFile(nativePath)) return nullptr;
  SDL_Surface* raw = SDL_LoadBMP(nativePath.c_str());
  if (raw == nullptr) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  // The decoded surface is freed whether or not the conversion succeeded; a failed one returns
  // nullptr.
  SDL_FreeSurface(raw);
  return argb;
}

}  // namespace platform
