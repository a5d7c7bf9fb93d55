/*
 * Reads the start of a file through one descriptor, so the type check, the size and the bytes all
 * concern the same opened file.
 */
#include "platform/common/file_head.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool readFileHead(const std::string& nativePath, std::size_t maxBytes, std::string& head,
                  std::uint64_t& size) {
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // head and size keep their old values here.
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  head.assign(regular ? maxBytes : 0, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // End of file or a read error keeps the bytes got so far, and the result stays true.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head.resize(got);
  size = static_cast<std::uint64_t>(st.st_size);
  return regular;
}

}  // namespace platform
