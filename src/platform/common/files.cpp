#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/paths.h"
#include "platform/common/report.h"

namespace platform {

// The only place that reaches inside a File.
struct FileAccess {
  static std::FILE*& handle(File& f) { return f.fp_; }
  static std::FILE* handle(const File& f) { return f.fp_; }
  static bool& failed(File& f) { return f.failed_; }
  static bool failed(const File& f) { return f.failed_; }
};

namespace {

std::FILE*& fp(File& f) { return FileAccess::handle(f); }
std::FILE* fp(const File& f) { return FileAccess::handle(f); }
bool& failed(File& f) { return FileAccess::failed(f); }

// Data and write folder are the same one in a portable program folder.
FileFolders g_folders{".", "."};
// Why the write folder is not used at all, said once when the folders were
// set; "" while it is in use.
std::string g_writeRefused;
// Read once when the folders are set: asking for it means changing it for
// a moment, which no later write should race with.
mode_t g_umask = 022;

mode_t currentUmask() {
  const mode_t old = ::umask(0);
  ::umask(old);
  return old;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file in the player's own folder counts only as itself: a link there may
// have been planted to make the game read or write some other file.
bool isOwnRegularFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool separateWriteFolder() { return g_folders.write != g_folders.data; }

// A path inside the player's own folder, apart from the shipped data.
bool inOwnFolder(const std::string& path) {
  return separateWriteFolder() && path.rfind(path::withSeparator(g_folders.write), 0) == 0;
}

// A regular file at the path, not followed through a link where the player's
// own folder is concerned.
bool holdsFile(const std::string& path) {
  return inOwnFolder(path) ? isOwnRegularFile(path) : isRegularFile(path);
}

std::string writePath(const std::string& gameName) {
  return path::join(g_folders.write, path::fromGameName(gameName));
}

std::string dataPath(const std::string& gameName) {
  return path::join(g_folders.data, path::fromGameName(gameName));
}

// The shipped copy of a file, if there is a data folder apart from the
// write folder and it holds one.
std::string shippedPath(const std::string& gameName) {
  if (!separateWriteFolder()) return "";
  std::string path = dataPath(gameName);
  return isRegularFile(path) ? path : "";
}

// Opens a native path for reading, without following a link in the
// player's own folder (shipped data may well be linked by a package).
// Non-blocking, so that a pipe of that name cannot stall the game; anything
// but a regular file is not opened.
int openForReading(const std::string& path) {
  const int noLink = inOwnFolder(path) ? O_NOFOLLOW : 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noLink);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The whole file, up to maxBytes; false when it could not be opened or read.
bool readNative(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  int fd = openForReading(path);
  if (fd < 0) return false;
  char buffer[1 << 15];
  bool ok = true;
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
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
  return replaceNativeFile(own, bytes);
}

// An empty player's copy is what older builds left when their seed was cut
// short; nobody keeps an empty configuration on purpose, so it is seeded again.
bool needsSeed(const std::string& own) {
  struct stat st {};
  return ::lstat(own.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0;
}

// Opens a game file of the write folder that may be written; never through
// a link standing at its name.
std::FILE* openForWriting(const std::string& path, int flags, const char* mode) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return nullptr;
  std::FILE* fp = ::fdopen(fd, mode);
  if (!fp) ::close(fd);
  return fp;
}

// C forbids switching between reading and writing on one stream without a
// positioning call in between; the game's update files do exactly that, so
// every transfer starts with a seek that goes nowhere.
void settle(File& f) { std::fseek(fp(f), 0, SEEK_CUR); }

// replaceFile's temporary files: this prefix and mkstemp's six letters or
// digits. Nothing else the player keeps in a folder can look like that.
constexpr char kTempPrefix[] = ".keldorax-";
constexpr std::size_t kTempLetters = 6;

bool isWriterTemp(const char* name) {
  const std::size_t prefix = sizeof kTempPrefix - 1;
  if (std::strncmp(name, kTempPrefix, prefix) != 0) return false;
  if (std::strlen(name) != prefix + kTempLetters) return false;
  for (const char* c = name + prefix; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  return true;
}

void removeTempsIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!isWriterTemp(e->d_name)) continue;
    std::string path = path::join(folder, e->d_name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void sayNotWritten(const std::string& path, const std::string& reason) {
  report::fileNot(path, "written", reason);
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

// Makes a missing folder, with the folders above it; "" or why not. The
// folder itself is made writable by the player alone, whatever the umask.
std::string makeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(path::folderOf(folder), ec);
  if (::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) return "";
  if (ec) return ec.message();
  return std::strerror(errno);
}

// Puts the write folder out of use, saying once why: from then on nothing
// is written there and nothing read from it, and no file says it again.
void refuseWriteFolder(const std::string& folder, const char* what, const std::string& reason) {
  g_writeRefused = reason;
  report::fileNot(folder, what, reason);
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The game's line rule, byte by byte: LF and NUL end a line; CR ends it and
// takes the byte after it along, LF or not (so CR LF is one end).
enum class LineByte { Text, End, EndAndSkip };
LineByte lineByte(char c) {
  if (c == '\n' || c == '\0') return LineByte::End;
  if (c == '\r') return LineByte::EndAndSkip;
  return LineByte::Text;
}

}  // namespace

void setProgramDir(const std::string& nativeDir) {
  std::string dir = nativeDir.empty() ? std::string(".") : nativeDir;
  g_folders = {dir, dir};
  g_writeRefused.clear();
  g_umask = currentUmask();
}

std::string programDirectory() { return g_folders.write; }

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

namespace {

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
  g_umask = currentUmask();
  const std::vector<std::string> written = writtenFolders();
  if (separateWriteFolder()) {
    for (const std::string& folder : written) {
      const std::string why = makeFolder(folder);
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
    const std::string shipped = shippedPath(name);
    const std::string own = writePath(name);
    if (!shipped.empty() && needsSeed(own)) seedFrom(shipped, own);
  }
}

std::vector<std::string> writtenFolders() {
  if (!g_writeRefused.empty()) return {};
  return {g_folders.write, path::join(g_folders.write, "TXT")};
}

std::string nativePath(const std::string& gameName) {
  if (!g_writeRefused.empty()) return dataPath(gameName);
  std::string own = writePath(gameName);
  if (holdsFile(own)) return own;
  std::string shipped = shippedPath(gameName);
  return shipped.empty() ? own : shipped;
}

File openRead(const std::string& name) {
  File f;
  // A folder of that name opens under Linux but reads nothing sensible:
  // treat it like a missing file.
  int fd = openForReading(nativePath(name));
  if (fd >= 0 && !(fp(f) = ::fdopen(fd, "rb"))) ::close(fd);
  return f;
}

File openUpdate(const std::string& name) {
  File f;
  if (!g_writeRefused.empty()) return f;
  std::string path = writePath(name);
  // The player's copy starts as the shipped one, so reading it gives what
  // reading before the first write did.
  if (!isOwnRegularFile(path)) {
    std::string shipped = shippedPath(name);
    if (!shipped.empty()) seedFrom(shipped, path);
  }
  // Created without ever truncating, should the file appear meanwhile.
  fp(f) = openForWriting(path, O_RDWR | O_CREAT, "r+b");
  return f;
}

File createFile(const std::string& name) {
  File f;
  if (!g_writeRefused.empty()) return f;
  fp(f) = openForWriting(writePath(name), O_RDWR | O_CREAT | O_TRUNC, "w+b");
  return f;
}

bool isOpen(const File& f) { return fp(f) != nullptr; }

bool hasFailed(const File& f) { return FileAccess::failed(f); }

bool readError(const File& f) { return fp(f) != nullptr && std::ferror(fp(f)) != 0; }

std::string readLine(File& f) {
  std::string line;
  if (!fp(f)) {
    failed(f) = true;
    return line;
  }
  settle(f);
  int c = std::getc(fp(f));
  if (c == EOF) {
    failed(f) = true;
    return line;
  }
  for (; c != EOF; c = std::getc(fp(f))) {
    LineByte kind = lineByte(static_cast<char>(c));
    if (kind == LineByte::Text) {
      line.push_back(static_cast<char>(c));
      continue;
    }
    if (kind == LineByte::EndAndSkip) std::getc(fp(f));
    break;
  }
  return line;
}

bool atEnd(File& f) {
  if (!fp(f)) return true;
  settle(f);
  int c = std::getc(fp(f));
  if (c == EOF) return true;
  std::ungetc(c, fp(f));
  return false;
}

long remainingBytes(File& f) {
  if (!fp(f)) return 0;
  long here = std::ftell(fp(f));
  if (here < 0 || std::fseek(fp(f), 0, SEEK_END) != 0) return 0;
  long end = std::ftell(fp(f));
  std::fseek(fp(f), here, SEEK_SET);
  return end > here ? end - here : 0;
}

void writeBytes(File& f, const std::string& bytes) {
  if (!fp(f)) {
    failed(f) = true;
    return;
  }
  settle(f);
  if (std::fwrite(bytes.data(), 1, bytes.size(), fp(f)) != bytes.size()) failed(f) = true;
}

void writeLine(File& f, const std::string& text) { writeBytes(f, text + "\r\n"); }

bool readInt(File& f, std::int32_t& value) {
  if (!fp(f)) {
    failed(f) = true;
    return false;
  }
  settle(f);
  unsigned char b[4];
  if (std::fread(b, 1, 4, fp(f)) != 4) {
    failed(f) = true;
    return false;
  }
  std::uint32_t u = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                    std::uint32_t{b[3]} << 24;
  value = static_cast<std::int32_t>(u);
  return true;
}

void writeInt(File& f, std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  std::string bytes{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                    static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  writeBytes(f, bytes);
}

void closeFile(File& f) {
  if (fp(f) && std::fclose(fp(f)) != 0) failed(f) = true;
  fp(f) = nullptr;
}

bool fileExists(const std::string& name) { return holdsFile(nativePath(name)); }

bool copyFile(const std::string& from, const std::string& to) {
  if (!g_writeRefused.empty()) return false;
  std::string bytes;
  return readNative(nativePath(from), 64u << 20, bytes) && replaceFile(to, bytes);
}

// Only the write folder: shipped files are never the game's to remove.
Deletion deleteFile(const std::string& name) {
  if (!g_writeRefused.empty()) return {Deletion::Outcome::Missing, ""};
  if (std::remove(writePath(name).c_str()) == 0) return {Deletion::Outcome::Deleted, ""};
  if (errno == ENOENT) return {Deletion::Outcome::Missing, ""};
  return {Deletion::Outcome::Failed, std::strerror(errno)};
}

LineSpan lineAt(std::string_view bytes, std::size_t pos) {
  LineSpan span{pos, pos, pos, false, false};
  std::size_t at = pos;
  while (at < bytes.size()) {
    LineByte kind = lineByte(bytes[at++]);
    if (kind == LineByte::Text) {
      span.end = at;
      continue;
    }
    span.terminated = true;
    if (kind == LineByte::EndAndSkip) {
      if (at < bytes.size())
        ++at;
      else
        span.skipsPastEnd = true;
    }
    break;
  }
  span.next = at;
  return span;
}

std::string readWholeFile(const std::string& name, std::size_t maxBytes) {
  std::string bytes;
  readNative(nativePath(name), maxBytes, bytes);
  return bytes;
}

bool replaceFile(const std::string& name, const std::string& bytes) {
  // The folder's own line has said why nothing lands there.
  if (!g_writeRefused.empty()) return false;
  return replaceNativeFile(writePath(name), bytes);
}

bool replaceNativeFile(const std::string& target, const std::string& bytes) {
  std::string temp =
      path::join(path::folderOf(target), kTempPrefix) + std::string(kTempLetters, 'X');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    sayNotWritten(target, std::strerror(errno));
    return false;
  }
  // mkstemp makes the file private; a rewritten file keeps the permissions
  // the player's file had, a new one gets what the player's umask allows.
  // A link at the target is never looked through: the rename puts the file
  // in the link's place.
  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  const bool wasLink = exists && S_ISLNK(old.st_mode);
  ::fchmod(fd, exists && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : (0666 & ~g_umask));
  int err = 0;
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    sayNotWritten(target, std::strerror(err));
  } else if (wasLink) {
    report::fileNot(target, "followed", "it was a link; the file now stands in its place");
  }
  return err == 0;
}

void reportNotWritten(const std::string& name, const std::string& reason) {
  if (!g_writeRefused.empty()) return;
  sayNotWritten(writePath(name), reason);
}

void reportNotLoaded(const std::string& name) {
  const char* why = fileExists(name) ? "not a file the game can use" : "missing";
  report::fileNot(nativePath(name), "loaded", why);
}

void reportNotDeleted(const std::string& name, const std::string& reason) {
  report::fileNot(nativePath(name), "deleted", reason);
}

void removeWriterLeftovers() {
  for (const std::string& folder : writtenFolders()) removeTempsIn(folder);
}

}  // namespace platform
