// The window's icon: the player's ship, the same picture the game flies.
#include "platform/common/picture.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

// Black is space in the game's pictures; on a panel it must be see-through.
void clearBlack(SDL_Surface* icon) {
  if (SDL_LockSurface(icon) != 0) return;
  for (int y = 0; y < icon->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                 y * icon->pitch);
    for (int x = 0; x < icon->w; ++x)
      if ((row[x] & 0x00FFFFFFu) == 0) row[x] = 0;
  }
  SDL_UnlockSurface(icon);
}

}  // namespace

SDL_Surface* iconPicture(const std::string& nativePath) {
  SDL_Surface* icon = loadPicture(nativePath);
  if (icon != nullptr) clearBlack(icon);
  return icon;
}

bool setWindowIcon(SDL_Window* window, const std::string& nativePath) {
  if (window == nullptr) return false;
  SDL_Surface* icon = iconPicture(nativePath);
  if (icon == nullptr) return false;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
  return true;
}

}  // namespace platform::sdl

namespace platform {

void setWindowIcon(const std::string& picture) {
  sdl::setWindowIcon(sdl::backend().window, nativePath(picture));
}

}  // namespace platform
