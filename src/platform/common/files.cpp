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

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string writePath(const std::string& gameName) {
  return path::join(g_folders.write, path::fromGameName(gameName));
}

// The shipped copy of a file, if there is a data folder apart from the
// write folder and it holds one.
std::string shippedPath(const std::string& gameName) {
  if (g_folders.data == g_folders.write) return "";
  std::string path = path::join(g_folders.data, path::fromGameName(gameName));
  return isRegularFile(path) ? path : "";
}

bool copyNative(const std::string& src, const std::string& dst);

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

// The game writes into the folder itself (autosave, screenshot) and into TXT.
bool writable(const std::string& dir) {
  if (::access(dir.c_str(), W_OK) != 0) return false;
  std::string txt = path::join(dir, "TXT");
  return ::access(txt.c_str(), F_OK) != 0 || ::access(txt.c_str(), W_OK) == 0;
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
  if (g_folders.write == g_folders.data) return;
  std::error_code ec;
  std::filesystem::create_directories(path::join(g_folders.write, "TXT"), ec);
  for (const std::string& name : seeded) {
    std::string shipped = shippedPath(name);
    std::string own = writePath(name);
    if (!shipped.empty() && !isRegularFile(own)) copyNative(shipped, own);
  }
}

std::vector<std::string> writtenFolders() {
  return {g_folders.write, path::join(g_folders.write, "TXT")};
}

std::string nativePath(const std::string& gameName) {
  std::string own = writePath(gameName);
  if (isRegularFile(own)) return own;
  std::string shipped = shippedPath(gameName);
  return shipped.empty() ? own : shipped;
}

File openRead(const std::string& name) {
  File f;
  std::string path = nativePath(name);
  // A folder of that name opens under Linux but reads nothing sensible:
  // treat it like a missing file.
  if (isRegularFile(path)) fp(f) = std::fopen(path.c_str(), "rb");
  return f;
}

File openUpdate(const std::string& name) {
  File f;
  std::string path = writePath(name);
  // The player's copy starts as the shipped one, so reading it gives what
  // reading before the first write did.
  if (!isRegularFile(path)) {
    std::string shipped = shippedPath(name);
    if (!shipped.empty()) copyNative(shipped, path);
  }
  fp(f) = std::fopen(path.c_str(), "r+b");
  if (!fp(f) && errno == ENOENT) {
    // "ab" creates without ever truncating, should the file appear meanwhile.
    if (std::FILE* made = std::fopen(path.c_str(), "ab")) {
      std::fclose(made);
      fp(f) = std::fopen(path.c_str(), "r+b");
    }
  }
  return f;
}

File createFile(const std::string& name) {
  File f;
  fp(f) = std::fopen(writePath(name).c_str(), "w+b");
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

bool fileExists(const std::string& name) { return isRegularFile(nativePath(name)); }

bool copyFile(const std::string& from, const std::string& to) {
  return copyNative(nativePath(from), writePath(to));
}

namespace {

bool copyNative(const std::string& src, const std::string& dst) {
  struct stat a {
  }, b{};
  if (::stat(src.c_str(), &a) != 0 || !S_ISREG(a.st_mode)) return false;
  // Opening the target for writing would empty the source first.
  if (::stat(dst.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
  std::FILE* in = std::fopen(src.c_str(), "rb");
  if (!in) return false;
  std::FILE* out = std::fopen(dst.c_str(), "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  bool ok = true;
  char buffer[1 << 15];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (std::fwrite(buffer, 1, n, out) != n) {
      ok = false;
      break;
    }
  }
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

}  // namespace

// Only the write folder: shipped files are never the game's to remove.
Deletion deleteFile(const std::string& name) {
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
  std::string path = nativePath(name);
  if (!isRegularFile(path)) return bytes;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return bytes;
  char buffer[1 << 15];
  while (bytes.size() < maxBytes) {
    std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    std::size_t n = std::fread(buffer, 1, want, in);
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  std::fclose(in);
  return bytes;
}

bool replaceFile(const std::string& name, const std::string& bytes) {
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
  // the player's file had, a new one gets the usual ones.
  struct stat old {};
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  int err = 0;
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    sayNotWritten(target, std::strerror(err));
  }
  return err == 0;
}

void reportNotWritten(const std::string& name, const std::string& reason) {
  sayNotWritten(nativePath(name), reason);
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
