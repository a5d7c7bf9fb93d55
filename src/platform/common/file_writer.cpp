#include "platform/common/file_writer.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// In the browser a file lands for good only once the page has copied it to
// its lasting storage.
EM_JS(void, tellPageLanded, (const char* path), {
  if (Module.kxLanded) Module.kxLanded(UTF8ToString(path));
});
#endif

#include "platform/common/paths.h"

namespace platform::file_writer {

namespace {

mode_t g_umask = 022;

// The temporary files: this prefix and mkstemp's six letters or digits.
// Nothing else the player keeps in a folder can look like that.
constexpr char kTempPrefix[] = ".keldorax-";
constexpr std::size_t kTempLetters = 6;

bool isTemp(const char* name) {
  const std::size_t prefix = sizeof kTempPrefix - 1;
  if (std::strncmp(name, kTempPrefix, prefix) != 0) return false;
  if (std::strlen(name) != prefix + kTempLetters) return false;
  for (const char* c = name + prefix; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  return true;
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

void takeUmask() {
  const mode_t old = ::umask(0);
  ::umask(old);
  g_umask = old;
}

Outcome replace(const std::string& target, const std::string& bytes) {
  std::string temp =
      path::join(path::folderOf(target), kTempPrefix) + std::string(kTempLetters, 'X');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return {std::strerror(errno), false};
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
    return {std::strerror(err), false};
  }
#ifdef __EMSCRIPTEN__
  tellPageLanded(target.c_str());
#endif
  return {"", wasLink};
}

std::string makeFolder(const std::string& folder) {
  // Every folder made on the way is private too, as the XDG base directory
  // rules ask; those that exist are left as they are.
  std::size_t end = folder.find_first_not_of('/');
  while (end != std::string::npos) {
    end = folder.find('/', end);
    const std::string step = folder.substr(0, end);
    if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
      const int err = errno;
      struct stat st {};
      if (::stat(step.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::strerror(err);
    }
    if (end != std::string::npos) end = folder.find_first_not_of('/', end);
  }
  return "";
}

void removeLeftoversIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!isTemp(e->d_name)) continue;
    std::string path = path::join(folder, e->d_name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace platform::file_writer
