// A throw-away program folder for a test: game names resolve under it while
// the fixture lives, and it is removed afterwards.
#pragma once

#include <string>

#include "core/file_names.h"

// A game name with the native separator, relative to its program folder.
inline std::string nativeGameName(std::string gameName) {
  for (char& c : gameName)
    if (c == '\\') c = '/';
  return gameName;
}

class TempProgramDir {
 public:
  TempProgramDir();
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir&) = delete;
  TempProgramDir& operator=(const TempProgramDir&) = delete;

  const std::string& path() const { return path_; }
  // Game name ("TXT\HS.txt") to the native file under this folder.
  std::string native(const std::string& gameName) const;
  void write(const std::string& gameName, const std::string& bytes) const;
  std::string read(const std::string& gameName) const;  // "" when missing
  bool exists(const std::string& gameName) const;
  // A small picture file. Start-up ends without a single picture, so a
  // fixture that starts the game gives it the pointer.
  void writePicture(const std::string& gameName = file::kPointerPicture) const;

 private:
  std::string path_;
};
