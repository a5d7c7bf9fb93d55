// The check both backends run on a sound file before it is loaded: only a
// plain PCM WAV whose header matches its size gets through, so that no
// header can make the mixer allocate (or resample into) far more than the
// file holds. A 1 Hz clip, say, would be stretched 44100 times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Every rate a sound card plays, and nothing a damaged header makes up.
constexpr std::uint32_t kMinWavRate = 8000;
constexpr std::uint32_t kMaxWavRate = 192000;
// How far into the file the chunk headers are looked for; the game's clips
// have theirs in the first 44 bytes.
constexpr std::size_t kWavHeadBytes = 4096;

// True for a RIFF/WAVE file of fileSize bytes whose first chunk headers
// (within head, the file's first kWavHeadBytes or all of it) hold a PCM fmt
// chunk (8000 to 192000 Hz, one or two channels, 8 or 16 bits, consistent
// block and byte rates) and then a data chunk that lies inside the file.
bool plausibleWav(std::string_view head, std::uint64_t fileSize);
// The same for a file on disk; anything but a regular file is implausible.
bool plausibleWavFile(const std::string& nativePath);

}  // namespace platform
