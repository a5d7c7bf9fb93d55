// The game's files opened, read, written whole and deleted, by game name.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/file_places.h"
#include "platform/common/file_writer.h"
#include "platform/common/report.h"

namespace platform {

// The only place that reaches inside a File.
struct FileAccess {
  static std::FILE*& handle(File& f) { return f.fp_; }
  static std::FILE* handle(const File& f) { return f.fp_; }
  static bool& failed(File& f) { return f.failed_; }
  static bool failed(const File& f) { return f.failed_; }
};

using places::writePath;
using places::writeRefused;

namespace {

std::FILE*& fp(File& f) { return FileAccess::handle(f); }
std::FILE* fp(const File& f) { return FileAccess::handle(f); }
bool& failed(File& f) { return FileAccess::failed(f); }

// Opens a native path for reading, without following a link in the
// player's own folder (shipped data may well be linked by a package).
// Non-blocking, so that a pipe of that name cannot stall the game; anything
// but a regular file is not opened.
int openForReading(const std::string& path) {
  const int noLink = places::inOwnFolder(path) ? O_NOFOLLOW : 0;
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

void sayNotWritten(const std::string& path, const std::string& reason) {
  report::fileNot(path, "written", reason);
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

bool places::readNative(const std::string& path, std::size_t maxBytes, std::string& bytes) {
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

bool places::replaceNative(const std::string& path, const std::string& bytes) {
  const file_writer::Outcome done = file_writer::replace(path, bytes);
  if (!done.failure.empty()) {
    sayNotWritten(path, done.failure);
  } else if (done.replacedLink) {
    report::fileNot(path, "followed", "it was a link; the file now stands in its place");
  }
  return done.failure.empty();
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
  if (writeRefused()) return f;
  std::string path = writePath(name);
  // The player's copy starts as the shipped one, so reading it gives what
  // reading before the first write did.
  if (!places::isOwnRegularFile(path)) {
    std::string shipped = places::shippedPath(name);
    if (!shipped.empty()) places::seedFrom(shipped, path);
  }
  // Created without ever truncating, should the file appear meanwhile.
  fp(f) = openForWriting(path, O_RDWR | O_CREAT, "r+b");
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

long remainingBytes(File& f) {
  if (!fp(f)) return 0;
  long here = std::ftell(fp(f));
  if (here < 0 || std::fseek(fp(f), 0, SEEK_END) != 0) return 0;
  long end = std::ftell(fp(f));
  std::fseek(fp(f), here, SEEK_SET);
  return end > here ? end - here : 0;
}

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

void closeFile(File& f) {
  if (fp(f) && std::fclose(fp(f)) != 0) failed(f) = true;
  fp(f) = nullptr;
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

bool fileExists(const std::string& name) { return places::holdsFile(nativePath(name)); }

// Only the write folder: shipped files are never the game's to remove.
Deletion deleteFile(const std::string& name) {
  if (writeRefused()) return {Deletion::Outcome::Missing, ""};
  if (std::remove(writePath(name).c_str()) == 0) return {Deletion::Outcome::Deleted, ""};
  if (errno == ENOENT) return {Deletion::Outcome::Missing, ""};
  return {Deletion::Outcome::Failed, std::strerror(errno)};
}

std::string readWholeFile(const std::string& name, std::size_t maxBytes) {
  std::string bytes;
  places::readNative(nativePath(name), maxBytes, bytes);
  return bytes;
}

bool replaceFile(const std::string& name, const std::string& bytes) {
  // The folder's own line has said why nothing lands there.
  if (writeRefused()) return false;
  return places::replaceNative(writePath(name), bytes);
}

void reportNotWritten(const std::string& name, const std::string& reason) {
  if (writeRefused()) return;
  sayNotWritten(writePath(name), reason);
}

void reportNotLoaded(const std::string& name) {
  const char* why = fileExists(name) ? "not a file the game can use" : "missing";
  report::fileNot(nativePath(name), "loaded", why);
}

void reportNotDeleted(const std::string& name, const std::string& reason) {
  report::fileNot(nativePath(name), "deleted", reason);
}

}  // namespace platform
