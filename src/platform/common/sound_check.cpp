#include "platform/common/sound_check.h"

#include "platform/common/file_head.h"

namespace platform {

namespace {

constexpr std::uint32_t kPcm = 1;

bool plausibleFormat(std::string_view fmt) {
  const std::uint32_t format = le16(fmt, 0);
  const std::uint32_t channels = le16(fmt, 2);
  const std::uint32_t rate = le32(fmt, 4);
  const std::uint32_t byteRate = le32(fmt, 8);
  const std::uint32_t blockAlign = le16(fmt, 12);
  const std::uint32_t bits = le16(fmt, 14);
  if (format != kPcm || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
  if (rate < kMinWavRate || rate > kMaxWavRate) return false;
  // A mixer that trusts these over channels and bits would read the
  // samples at another size than they are stored.
  return blockAlign == channels * bits / 8 && byteRate == rate * blockAlign;
}

}  // namespace

bool plausibleWav(std::string_view head, std::uint64_t fileSize) {
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return false;
  const std::uint64_t riffEnd = 8 + std::uint64_t{le32(head, 4)};
  if (riffEnd > fileSize) return false;
  bool formatSeen = false;
  // Each step moves on by at least a chunk header, so the walk ends within
  // the head.
  for (std::uint64_t at = 12; at + 8 <= head.size() && at + 8 <= riffEnd;) {
    const std::string_view id = head.substr(at, 4);
    const std::uint64_t size = le32(head, at + 4);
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

bool plausibleWavFile(const std::string& nativePath) {
  std::string head;
  std::uint64_t size = 0;
  return readFileHead(nativePath, kWavHeadBytes, head, size) && plausibleWav(head, size);
}

}  // namespace platform
