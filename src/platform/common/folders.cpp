// The folders of the file services: which ones a program uses, whether the
// player's own can be trusted, and where a game name lands in them.
#include <fcntl.h>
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
#include "platform/common/folder_trust.h"
#include "platform/common/paths.h"
#include "platform/common/report.h"
#include "platform/files.h"

namespace platform {

namespace {

// Data and write folder are the same one in a portable program folder.
FileFolders g_folders{".", "."};
// What a refused folder needs, said with every refusal.
constexpr char kMending[] =
    "; nothing is saved until it is a folder of your own that only you may write into, "
    "or XDG_DATA_HOME names one";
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

std::string playerName() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : "";
}

trust::Judgement judge(const struct stat& st) {
  // Only a group that may write needs the account databases looked through.
  const trust::GroupFacts group =
      (st.st_mode & S_IWGRP) ? trust::groupFacts(st.st_gid) : trust::GroupFacts{};
  return trust::judgeFolder(st, group, ::geteuid(), playerName());
}

// Why a folder cannot be trusted with the player's files, "" when it can:
// another user could swap pictures and sounds in or plant links for the game
// to write through. One of the player's own that others could write into is
// theirs to close, so it is closed, and said, rather than given up.
std::string secureFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOTDIR ? "not a folder" : std::strerror(errno);
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (const trust::Judgement j = judge(st); j.verdict == trust::Verdict::Refused) {
    why = j.reason;
  } else if (j.verdict == trust::Verdict::Loose) {
    if (::fchmod(fd, j.tightened) == 0) {
      report::folderTightened(folder, j.reason);
    } else {
      why = j.reason + ", and it could not be closed: " + std::strerror(errno);
    }
  }
  ::close(fd);
  return why;
}

// Puts the write folder out of use, saying why and what mends it: from then
// on nothing is written there and nothing read from it, and no file says it
// again.
void refuseWriteFolder(const std::string& folder, const char* what, const std::string& reason) {
  g_writeRefused = reason;
  report::fileNot(folder, what, reason);
}

bool holds(const std::string& dir, const std::string& gameName) {
  return isRegularFile(path::join(dir, path::fromGameName(gameName)));
}

// Another user's folder is never the player's to write into, however open
// it stands; one of their own is, and is closed to others when it is set.
bool usable(const std::string& dir) {
  struct stat st {};
  return ::access(dir.c_str(), W_OK) == 0 && ::stat(dir.c_str(), &st) == 0 &&
         judge(st).verdict != trust::Verdict::Refused;
}

// The game writes into the folder itself (autosave, screenshot) and into
// TXT; both have to be the player's, closed to others when they are used.
bool writable(const std::string& dir) {
  if (!usable(dir)) return false;
  std::string txt = path::join(dir, "TXT");
  return ::access(txt.c_str(), F_OK) != 0 || usable(txt);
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
  // Each folder is judged before anything is made inside it.
  for (const std::string& folder : writtenFolders()) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
      // A portable folder without TXT yet is still used; the files say so.
      if (!separateWriteFolder()) continue;
      const std::string why = file_writer::makeFolder(folder);
      if (!why.empty()) return refuseWriteFolder(folder, "made", why);
    }
    const std::string why = secureFolder(folder);
    if (!why.empty()) return refuseWriteFolder(folder, "used", why + kMending);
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
