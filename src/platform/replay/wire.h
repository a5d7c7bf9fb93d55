// Inside the replay folder: the bytes under the blocks, which the reader and
// the writer have to agree on to the bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/replay/format.h"

namespace platform::replay {

// Frame record flags; a frame with nothing in it is the one byte 0.
inline constexpr std::uint8_t kKeys = 1 << 0;
inline constexpr std::uint8_t kMoveX = 1 << 1;
inline constexpr std::uint8_t kMoveY = 1 << 2;
inline constexpr std::uint8_t kQuit = 1 << 3;
inline constexpr std::uint8_t kTicks = 1 << 4;
inline constexpr std::uint8_t kUnused = 1 << 5;
inline constexpr std::uint8_t kLeft = 1 << 6;
inline constexpr std::uint8_t kRight = 1 << 7;

// Every block is its type, its payload's length, the payload and a CRC of
// the three; the blocks follow the signature and the format version.
inline constexpr std::size_t kBlocksStart = sizeof kMagic + 2;
inline constexpr std::size_t kBlockFrame = 9;

// --- Writing, little-endian.
struct Out {
  std::string bytes;
  void u8(std::uint32_t v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
  void u16(std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
  }
  void varint(std::uint32_t v) {
    while (v >= 0x80) {
      u8((v & 0x7F) | 0x80);
      v >>= 7;
    }
    u8(v);
  }
  void zigzag(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    varint((u << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u));
  }
  void text(const std::string& s) {  // short texts: names, the version
    u8(static_cast<std::uint32_t>(s.size()));
    bytes += s.substr(0, 255);
  }
};

// --- Reading: every read is bounded by the block; a short one marks failure.
struct In {
  const std::string& bytes;
  std::size_t pos;
  std::size_t end;
  bool bad = false;

  bool has(std::size_t n) {
    if (bad || end - pos < n) bad = true;
    return !bad;
  }
  std::uint32_t u8() {
    if (!has(1)) return 0;
    return static_cast<unsigned char>(bytes[pos++]);
  }
  std::uint32_t u16() {
    std::uint32_t lo = u8();
    return lo | (u8() << 8);
  }
  std::uint32_t u32() {
    std::uint32_t lo = u16();
    return lo | (u16() << 16);
  }
  std::uint64_t u64() {
    std::uint64_t lo = u32();
    return lo | (static_cast<std::uint64_t>(u32()) << 32);
  }
  std::uint32_t varint() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint32_t b = u8();
      if (bad) return 0;
      if (shift == 28 && b > 0x0F) break;  // more than 32 bits
      v |= (b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    bad = true;
    return 0;
  }
  std::int32_t zigzag() {
    std::uint32_t u = varint();
    return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1)));
  }
  std::string raw(std::size_t n) {
    if (!has(n)) return {};
    std::string s = bytes.substr(pos, n);
    pos += n;
    return s;
  }
  std::string text() { return raw(u8()); }
};

}  // namespace platform::replay
