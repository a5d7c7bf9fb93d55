// The folders of the file services: which ones a program uses, whether the
// player's own can be trusted, and where a game name lands in them.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/file_places.h"
#include "platform/common/file_writer.h"
#include "platform/common/paths.h"
#include "platform/common/report.h"
#include "platform/files.h"

namespace platform {

namespace {

// Data and write folder are the same one in a portable program folder.
FileFolders g_folders{".", "."};
// Why the write folder is not used at all, said once when the folders were
// set; "" while it is in use.
std::string g_writeRefused;

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool separateWriteFolder() { return g_folders.write != g_folders.data; }

std::string dataPath(const std::string& gameName) {
  return path::join(g_folders.data, path::fromGameName(gameName));
}

}  // namespace

namespace places {

bool writeRefused() { return !g_writeRefused.empty(); }

std::string writePath(const std::string& gameName) {
  return path::join(g_folders.write, path::fromGameName(gameName));
}

std::string shippedPath(const std::string& gameName) {
  if (!separateWriteFolder()) return "";
  std::string path = dataPath(gameName);
  return isRegularFile(path) ? path : "";
}

bool inOwnFolder(const std::string& path) {
  return separateWriteFolder() && path.rfind(path::withSeparator(g_folders.write), 0) == 0;
}

// A file in the player's own folder counts only as itself: a link there may
// have been planted to make the game read or write some other file.
bool isOwnRegularFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool holdsFile(const std::string& path) {
  return inOwnFolder(path) ? isOwnRegularFile(path) : isRegularFile(path);
}

// The shipped copy put in the player's folder the way every file is
// written there: whole, or not at all, so an interrupted first start leaves
// nothing that the next one would take for the player's own file.
bool seedFrom(const std::string& shipped, const std::string& own) {
  std::string bytes;
  if (!readNative(shipped, 64u << 20, bytes)) {
    report::fileNot(own, "written",
                    std::string("its shipped copy ") + shipped + " could not be read");
    return false;
  }
  return replaceNative(own, bytes);
}

}  // namespace places

namespace {

// An empty player's copy is what older builds left when their seed was cut
// short; nobody keeps an empty configuration on purpose, so it is seeded again.
bool needsSeed(const std::string& own) {
  struct stat st {};
  return ::lstat(own.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0;
}

// Why a folder cannot be trusted with the player's files, "" when it can:
// it has to be the player's and nobody else may write into it, or another
// user could swap pictures and sounds in or plant links for the game to
// write through.
std::string distrust(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if (st.st_mode & S_IWOTH) return "other users may write into it";
  if (st.st_mode & S_IWGRP) return "its group may write into it";
  return "";
}

// Puts the write folder out of use, saying once why: from then on nothing
// is written there and nothing read from it, and no file says it again.
void refuseWriteFolder(const std::string& folder, const char* what, const std::string& reason) {
  g_writeRefused = reason;
  report::fileNot(folder, what, reason);
}

bool holds(const std::string& dir, const std::string& gameName) {
  return isRegularFile(path::join(dir, path::fromGameName(gameName)));
}

// The game writes into the folder itself (autosave, screenshot) and into
// TXT; both have to be the player's alone.
bool writable(const std::string& dir) {
  if (::access(dir.c_str(), W_OK) != 0 || !distrust(dir).empty()) return false;
  std::string txt = path::join(dir, "TXT");
  if (::access(txt.c_str(), F_OK) != 0) return true;
  return ::access(txt.c_str(), W_OK) == 0 && distrust(txt).empty();
}

}  // namespace

void setProgramDir(const std::string& nativeDir) {
  std::string dir = nativeDir.empty() ? std::string(".") : nativeDir;
  g_folders = {dir, dir};
  g_writeRefused.clear();
  file_writer::takeUmask();
}

std::string programFolderOf(const std::string& executable) {
  return path::withSeparator(path::folderOf(executable));
}

std::string userFolder() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return path::join(xdg, "keldorax");
  std::string home;
  if (const char* h = std::getenv("HOME")) home = h;
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
      home = pw->pw_dir;
  }
  if (home.empty()) return "";
  return path::join(home, ".local/share/keldorax");
}

FileFolders chooseFileFolders(const std::string& exeDir, const std::string& userDir,
                              const std::string& dataMarker) {
  const std::string exe = exeDir.empty() ? std::string(".") : exeDir;
  if (holds(exe, dataMarker)) {
    if (userDir.empty() || writable(exe)) return {exe, exe};
    return {exe, userDir};
  }
  // An installed game never writes into its prefix, even where it could
  // (run as root, say): the package's files stay as they were shipped.
  const std::string installed = path::installedDataFolder(exe);
  if (holds(installed, dataMarker)) return {installed, userDir.empty() ? installed : userDir};
  return {exe, exe};
}

void setFileFolders(const FileFolders& folders, const std::vector<std::string>& seeded) {
  g_folders.data = folders.data.empty() ? std::string(".") : folders.data;
  g_folders.write = folders.write.empty() ? g_folders.data : folders.write;
  g_writeRefused.clear();
  file_writer::takeUmask();
  const std::vector<std::string> written = writtenFolders();
  if (separateWriteFolder()) {
    for (const std::string& folder : written) {
      const std::string why = file_writer::makeFolder(folder);
      if (!why.empty()) return refuseWriteFolder(folder, "made", why);
    }
  }
  for (const std::string& folder : written) {
    struct stat st {};
    // A portable folder without TXT yet is still used; the files say so.
    if (!separateWriteFolder() && ::stat(folder.c_str(), &st) != 0) continue;
    const std::string why = distrust(folder);
    if (!why.empty()) return refuseWriteFolder(folder, "used", why);
  }
  for (const std::string& name : seeded) {
    const std::string shipped = places::shippedPath(name);
    const std::string own = places::writePath(name);
    if (!shipped.empty() && needsSeed(own)) places::seedFrom(shipped, own);
  }
}

std::vector<std::string> writtenFolders() {
  if (!g_writeRefused.empty()) return {};
  return {g_folders.write, path::join(g_folders.write, "TXT")};
}

std::string nativePath(const std::string& gameName) {
  if (!g_writeRefused.empty()) return dataPath(gameName);
  std::string own = places::writePath(gameName);
  if (places::holdsFile(own)) return own;
  std::string shipped = places::shippedPath(gameName);
  return shipped.empty() ? own : shipped;
}

void removeWriterLeftovers() {
  for (const std::string& folder : writtenFolders()) file_writer::removeLeftoversIn(folder);
}

}  // namespace platform
