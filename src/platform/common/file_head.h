#pragma once
// What the plausibility checks for pictures and sounds share: a file's
// first bytes, read without blocking, and little-endian fields in them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline std::uint32_t le16(std::string_view b, std::size_t at) {
  return std::uint32_t{static_cast<unsigned char>(b[at])} |
         std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 8;
}
inline std::uint32_t le32(std::string_view b, std::size_t at) {
  return le16(b, at) | le16(b, at + 2) << 16;
}

// The first maxBytes of a regular file (all of it when shorter) and its
// size, for the checks that run before a decoder; false for anything else.
// Never blocks, so a pipe of that name cannot stall the start-up.
bool readFileHead(const std::string& nativePath, std::size_t maxBytes, std::string& head,
                  std::uint64_t& size);

}  // namespace platform
