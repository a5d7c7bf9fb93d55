// The one way a picture file becomes pixels, for both backends and the
// window icon: the plausibility check first, so that no header can make the
// decoder allocate for a picture the file does not hold.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// The picture at a native path as an ARGB8888 surface, the file's colours
// with alpha 255; nullptr when the file is missing, implausible or not a
// BMP SDL can read. The caller frees the surface.
SDL_Surface* loadPicture(const std::string& nativePath);

}  // namespace platform
