// The window's icon: the player's ship, the same picture the game flies.
#include "platform/sdl/backend.h"

namespace platform::sdl {

void setWindowIcon(SDL_Window* window) {
  if (window == nullptr) return;
  SDL_Surface* raw = SDL_LoadBMP(nativePath("BMP\\_Schiff.bmp").c_str());
  if (raw == nullptr) return;
  SDL_Surface* icon = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (icon == nullptr) return;
  // Black is space in the game's pictures; on a panel it must be see-through.
  if (SDL_LockSurface(icon) == 0) {
    for (int y = 0; y < icon->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                   y * icon->pitch);
      for (int x = 0; x < icon->w; ++x)
        if ((row[x] & 0x00FFFFFFu) == 0) row[x] = 0;
    }
    SDL_UnlockSurface(icon);
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace platform::sdl
