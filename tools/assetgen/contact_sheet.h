// One picture for reviewing the art at a glance: every sprite on grey with
// its number, and a playfield scene with every text style on it.
#pragma once

#include <vector>

#include "art.h"

namespace gen {

Image drawContactSheet(const std::vector<Picture>& pictures);

// Every shot strip, one a row, the player's grades in one column and the
// enemy fire in the other: its five frames enlarged, then a shot in flight
// with its fading pieces at the size the game draws them, over black and
// over a nebula.
Image drawShotSheet(const std::vector<Picture>& pictures);

}  // namespace gen
