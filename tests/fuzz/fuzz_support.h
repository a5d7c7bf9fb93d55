// What every harness shares: a program folder of its own for the files the
// readers open, the input split into a few choices and a file, and a check
// that stops the run with a message when a property does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Creates the folder once per process (in memory when the machine has
// /dev/shm) with TXT, BMP and WAV inside, points the file services at it and
// removes it again at exit.
const std::string& programFolder();

void writeFile(const std::string& gameName, std::string_view bytes);
std::string readFile(const std::string& gameName);  // "" when missing
void removeFile(const std::string& gameName);

// Takes choices from the front of the input; what is left is the file.
struct Input {
  std::string_view rest;
  std::uint8_t byte() {
    if (rest.empty()) return 0;
    auto b = static_cast<std::uint8_t>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  std::int32_t int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{byte()} << (8 * i);
    return static_cast<std::int32_t>(v);
  }
};

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::fail(#cond, __FILE__, __LINE__))
