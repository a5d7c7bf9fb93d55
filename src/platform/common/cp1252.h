// The game's texts are Windows-1252 bytes; the desktop shows UTF-8. The
// backends convert only where text leaves the game (the message box).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte maps to one character; the five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) pass through as the control characters of
// the same value, so no byte is ever lost.
std::string utf8FromCp1252(std::string_view text);

}  // namespace platform
