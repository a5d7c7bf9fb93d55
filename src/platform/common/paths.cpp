/*
 * Handles paths purely as text, without touching the disk, so links and ".." stay unresolved.
 */
#include "platform/common/paths.h"

namespace platform::path {

std::string folderOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // The root has to keep its slash, since substr(0, 0) would give an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& rel) {
  if (folder.empty()) return rel;
  if (folder.back() == '/') return folder + rel;
  return folder + "/" + rel;
}

std::string withSeparator(std::string folder) {
  // An empty folder becomes "/", the root, not the current folder.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string fromGameName(const std::string& gameName) {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return rel;
}

std::string installedDataFolder(const std::string& exeFolder) {
  // "/usr/games/" gives "/usr/share/games/keldorax"; a bare "." has no parent in its text and
  // gives "./share/games/keldorax".
  return join(folderOf(exeFolder), "share/games/keldorax");
}

}  // namespace platform::path
