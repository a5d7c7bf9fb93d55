#include "platform/common/sound_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

std::uint32_t get16(std::string_view b, std::size_t at) {
  return std::uint32_t{static_cast<unsigned char>(b[at])} |
         std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 8;
}
std::uint32_t get32(std::string_view b, std::size_t at) {
  return get16(b, at) | get16(b, at + 2) << 16;
}

constexpr std::uint32_t kPcm = 1;

bool plausibleFormat(std::string_view fmt) {
  const std::uint32_t format = get16(fmt, 0);
  const std::uint32_t channels = get16(fmt, 2);
  const std::uint32_t rate = get32(fmt, 4);
  const std::uint32_t byteRate = get32(fmt, 8);
  const std::uint32_t blockAlign = get16(fmt, 12);
  const std::uint32_t bits = get16(fmt, 14);
  if (format != kPcm || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
  if (rate < kMinWavRate || rate > kMaxWavRate) return false;
  // A mixer that trusts these over channels and bits would read the
  // samples at another size than they are stored.
  return blockAlign == channels * bits / 8 && byteRate == rate * blockAlign;
}

}  // namespace

bool plausibleWav(std::string_view head, std::uint64_t fileSize) {
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return false;
  const std::uint64_t riffEnd = 8 + std::uint64_t{get32(head, 4)};
  if (riffEnd > fileSize) return false;
  bool formatSeen = false;
  // Each step moves on by at least a chunk header, so the walk ends within
  // the head.
  for (std::uint64_t at = 12; at + 8 <= head.size() && at + 8 <= riffEnd;) {
    const std::string_view id = head.substr(at, 4);
    const std::uint64_t size = get32(head, at + 4);
    const std::uint64_t body = at + 8;
    if (body + size > riffEnd) return false;
    if (id == "data") return formatSeen;
    if (id == "fmt " && !formatSeen) {
      if (size < 16 || body + 16 > head.size() || !plausibleFormat(head.substr(body, 16)))
        return false;
      formatSeen = true;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return false;
}

bool readFileHead(const std::string& nativePath, std::size_t maxBytes, std::string& head,
                  std::uint64_t& size) {
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  head.assign(regular ? maxBytes : 0, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head.resize(got);
  size = static_cast<std::uint64_t>(st.st_size);
  return regular;
}

bool plausibleWavFile(const std::string& nativePath) {
  std::string head;
  std::uint64_t size = 0;
  return readFileHead(nativePath, kWavHeadBytes, head, size) && plausibleWav(head, size);
}

}  // namespace platform
