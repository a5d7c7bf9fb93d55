/*
 * Maps the game's file names into one scratch folder per process and reads, writes and removes
 * files there. The three file functions go through nativeOf, which calls programFolder, so
 * whichever runs first creates the folder and registers its removal.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::string makeFolder() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  std::string pattern = (base / "keldorax-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in this buffer, so from here on pattern is the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  for (const char* sub : {"TXT", "BMP", "WAV"}) fs::create_directories(fs::path(pattern) / sub);
  return pattern;
}

// Never destroyed, so the exit handler below still finds it.
const std::string* g_folder = nullptr;

void removeFolder() {
  // With an error code remove_all reports failure without a filesystem exception, which must not
  // leave an exit handler.
  std::error_code ec;
  fs::remove_all(*g_folder, ec);
}

std::string nativeOf(const std::string& gameName) {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return programFolder() + "/" + rel;
}

}  // namespace

const std::string& programFolder() {
  if (!g_folder) {
    g_folder = new std::string(makeFolder());
    std::atexit(removeFolder);
  }
  // Set on every call, so the file services point here again even if the directory was changed in
  // between.
  platform::setProgramDir(*g_folder);
  return *g_folder;
}

void writeFile(const std::string& gameName, std::string_view bytes) {
  std::ofstream out(nativeOf(gameName), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& gameName) {
  std::ifstream in(nativeOf(gameName), std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void removeFile(const std::string& gameName) {
  std::error_code ec;
  fs::remove(nativeOf(gameName), ec);
}

}  // namespace fuzz
