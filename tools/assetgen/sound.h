// The game's sounds, synthesised: 16-bit PCM mono WAV files.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct Sound {
  int number;        // clip number
  std::string file;  // "WAV\Explo.wav"
  std::string wav;   // the whole file
};

std::vector<Sound> makeSounds();

}  // namespace gen
