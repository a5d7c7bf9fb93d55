#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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

std::string g_programDir = ".";

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// C forbids switching between reading and writing on one stream without a
// positioning call in between; the game's update files do exactly that, so
// every transfer starts with a seek that goes nowhere.
void settle(File& f) { std::fseek(fp(f), 0, SEEK_CUR); }

// The folder part of a native path, for the temporary file of replaceFile.
std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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

// Every folder replaceFile writes into: beside the autosave and the
// screenshot, and the TXT folder of the table and the configuration.
const char* const kWrittenFolders[] = {".", "TXT"};

void removeTempsIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!isWriterTemp(e->d_name)) continue;
    std::string path = folder + "/" + e->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void sayNotWritten(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "keldorax: %s not written: %s\n", path.c_str(), reason.c_str());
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

}  // namespace

void setProgramDir(const std::string& nativeDir) {
  g_programDir = nativeDir.empty() ? std::string(".") : nativeDir;
}

std::string programDirectory() { return g_programDir; }

std::string nativePath(const std::string& gameName) {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  if (g_programDir.back() == '/') return g_programDir + rel;
  return g_programDir + "/" + rel;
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
  std::string path = nativePath(name);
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
  fp(f) = std::fopen(nativePath(name).c_str(), "w+b");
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
  while (c != EOF && c != '\n' && c != 0) {
    if (c == '\r') {
      std::getc(fp(f));  // the LF of CR LF, or whatever byte stands there
      break;
    }
    line.push_back(static_cast<char>(c));
    c = std::getc(fp(f));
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
  std::string src = nativePath(from);
  std::string dst = nativePath(to);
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

bool deleteFile(const std::string& name) { return std::remove(nativePath(name).c_str()) == 0; }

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
  std::string target = nativePath(name);
  std::string temp = folderOf(target) + "/" + kTempPrefix + std::string(kTempLetters, 'X');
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

void removeWriterLeftovers() {
  for (const char* folder : kWrittenFolders) removeTempsIn(nativePath(folder));
}

}  // namespace platform
