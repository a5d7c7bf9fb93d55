/*
 * Checksums replay bytes through a table built at compile time, vets the names of carried files
 * and converts held keys between bool array and bitset; nothing here keeps state between calls.
 */
#include "platform/replay/format.h"

#include <cctype>
#include <string_view>

namespace platform::replay {

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kCrcTable = makeCrcTable();

bool plainPart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  // The cast matters: isalnum is undefined for a negative char.
  for (char c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
      return false;
  return true;
}

}  // namespace

bool plainGameName(const std::string& name) {
  const auto cut = name.find('\\');
  if (cut == std::string::npos) return plainPart(name);
  const std::string_view whole(name);
  // Only the first backslash splits: "A\B\C" leaves "B\C", which plainPart refuses for its
  // backslash, so one folder is the deepest.
  return plainPart(whole.substr(0, cut)) && plainPart(whole.substr(cut + 1));
}

std::bitset<256> keySet(const std::array<bool, 256>& down) {
  std::bitset<256> keys;
  for (std::size_t k = 0; k < down.size(); ++k) keys[k] = down[k];
  return keys;
}

std::array<bool, 256> keyArray(const std::bitset<256>& keys) {
  std::array<bool, 256> down{};
  for (std::size_t k = 0; k < down.size(); ++k) down[k] = keys[k];
  return down;
}

std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Undoes the inversion of the previous return, so a sum can continue piece by piece, as
  // HeaderCursor::take does; zero bytes return crc unchanged.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace platform::replay
