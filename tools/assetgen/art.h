// Every picture of the game, drawn in code.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace gen {

struct Picture {
  int number;        // the sprite number the game loads it as (strips: their first frame)
  std::string file;  // the game's name, "BMP\Objekt1a.bmp"
  Image img;
};

// In catalogue order; fonts must be open.
std::vector<Picture> drawPictures();

// The player's ship drawn sharp on a size x size canvas (the game's sprite
// is 64), for the desktop icons.
Canvas playerShipCanvas(int size);

// Pieces the contact sheet reuses.
Image drawFontSheet();
Image drawDigitSheet();

}  // namespace gen
