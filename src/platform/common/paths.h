// Native paths, the one place that takes them apart and puts them together.
// Game names ("TXT\konfig.txt") become relative native paths here too.
#pragma once

#include <string>

namespace platform::path {

// "/a/b/keldorax" -> "/a/b"; "/keldorax" -> "/"; a bare name -> ".".
// Trailing separators are not part of the last name: "/a/b/" -> "/a".
std::string folderOf(std::string path);
// "/a/b/keldorax" -> "keldorax"; "" for "/a/b/".
std::string nameOf(const std::string& path);
// folder + "/" + rel, never doubling the separator.
std::string join(const std::string& folder, const std::string& rel);
// The same folder ending in exactly one separator, as game names are put
// behind it: "/a/b" -> "/a/b/".
std::string withSeparator(std::string folder);
// "TXT\konfig.txt" -> "TXT/konfig.txt".
std::string fromGameName(const std::string& gameName);
// Where an installed game keeps its data: <prefix>/share/games/keldorax for
// an executable in the folder <prefix>/games.
std::string installedDataFolder(const std::string& exeFolder);

}  // namespace platform::path
