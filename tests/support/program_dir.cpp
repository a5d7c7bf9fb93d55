/*
 * Makes a uniquely named folder, points the platform layer at it, and sends the file helpers' game
 * names through native(), so they land inside it.
 */
#include "support/program_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/common/bmp.h"
#include "platform/files.h"

namespace fs = std::filesystem;

TempProgramDir::TempProgramDir() {
  std::string pattern = (fs::temp_directory_path() / "keldorax-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the pattern holds
  // the real name only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::create_directories(fs::path(path_) / "TXT");
  fs::create_directories(fs::path(path_) / "BMP");
  fs::create_directories(fs::path(path_) / "WAV");
  platform::setProgramDir(path_);
}

TempProgramDir::~TempProgramDir() {
  // With an error code a failed removal doesn't throw, which would end the program from a
  // destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempProgramDir::native(const std::string& gameName) const {
  return (fs::path(path_) / nativeGameName(gameName)).string();
}

void TempProgramDir::write(const std::string& gameName, const std::string& bytes) const {
  fs::path p = native(gameName);
  // An ofstream creates no folders, so deeper names need theirs made first.
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempProgramDir::read(const std::string& gameName) const {
  std::ifstream in(native(gameName), std::ios::binary);
  // An empty file also reads as "", so only exists() tells the two apart.
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempProgramDir::exists(const std::string& gameName) const {
  return fs::exists(native(gameName));
}

void TempProgramDir::writePicture(const std::string& gameName) const {
  write(gameName, platform::encodeBmp24(8, 8, std::vector<std::uint32_t>(64, 0xFFFFFF)));
}
