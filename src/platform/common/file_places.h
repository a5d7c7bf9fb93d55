// Inside the file services: where game names land (folders.cpp) and the
// native reads and writes both halves use (files.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace platform::places {

// The write folder is out of use; the line that put it out of use said why,
// so nothing written there says it again.
bool writeRefused();
// Where a game name is written, and its shipped copy ("" when there is no
// separate data folder or it holds none).
std::string writePath(const std::string& gameName);
std::string shippedPath(const std::string& gameName);
// A path inside the player's own folder, apart from the shipped data: there
// links are never followed.
bool inOwnFolder(const std::string& path);
// A regular file at the path, and in the player's own folder never a link.
bool holdsFile(const std::string& path);
bool isOwnRegularFile(const std::string& path);
// The shipped copy put in the player's folder, whole or not at all; a
// failure is said.
bool seedFrom(const std::string& shipped, const std::string& own);

// The whole native file, up to maxBytes; false when it could not be opened
// or read. Only a regular file is read.
bool readNative(const std::string& path, std::size_t maxBytes, std::string& bytes);
// file_writer::replace, with the line on standard error when it failed or
// replaced a link.
bool replaceNative(const std::string& path, const std::string& bytes);

}  // namespace platform::places
