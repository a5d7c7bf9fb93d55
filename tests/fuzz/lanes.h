// The game's line rule written out once more, independently of the file
// services, so a harness can tell what a reader should have seen: a line
// ends at LF, at CR (which takes the next byte with it), at NUL or at the
// end; past the end every line is empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The first `count` lines; missing ones are empty. present: how many lines
// the bytes really hold (up to count).
inline std::vector<std::string> splitLines(std::string_view bytes, int count, int* present) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  int real = 0;
  for (int i = 0; i < count; ++i) {
    std::string line;
    if (pos < bytes.size()) {
      ++real;
      while (pos < bytes.size()) {
        char c = bytes[pos++];
        if (c == '\n' || c == '\0') break;
        if (c == '\r') {
          if (pos < bytes.size()) ++pos;
          break;
        }
        line.push_back(c);
      }
    }
    lines.push_back(std::move(line));
  }
  if (present) *present = real;
  return lines;
}

}  // namespace fuzz
