// The replay reader: any bytes give a verdict with a reason and never more
// than the file can hold; a file it accepts writes back to the same bytes
// and reads back to the same recording, so nothing the verifier compares is
// lost or invented between reading and writing. Read block by block, as a
// playback reads it (past the carried files it already holds), no block
// holds more than a second of frames, and the blocks add up to the same
// recording.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/replay/read.h"
#include "platform/replay/write.h"

namespace replay = platform::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(fuzz::bytesOf(data, size));
  const replay::ReadResult r = replay::decode(bytes);
  if (!r.ok && r.reason.empty()) fuzz::fail("a refused file without a reason", __FILE__, __LINE__);
  if (r.ok && !r.playable) fuzz::fail("a sound file that does not play", __FILE__, __LINE__);
  if (r.recording.frames.size() > replay::kMaxFrames)
    fuzz::fail("more frames than any file may hold", __FILE__, __LINE__);

  const replay::Source source{std::string_view(bytes)};
  replay::Decoder stream(source);
  std::size_t streamed = 0;
  if (stream.start(replay::Decoder::Carried::Skip)) {
    const auto& skipped = stream.header().files;
    const auto& kept = r.recording.header.files;
    bool sameNames = skipped.size() == kept.size();
    for (std::size_t i = 0; sameNames && i < kept.size(); ++i)
      sameNames = skipped[i].name == kept[i].name && skipped[i].bytes.empty();
    if (!sameNames) fuzz::fail("skipping the carried files lost their names", __FILE__, __LINE__);
    replay::Block block;
    while (stream.next(block)) {
      if (block.frames.size() > static_cast<std::size_t>(replay::kFramesPerBlock))
        fuzz::fail("a block holds more than a second of frames", __FILE__, __LINE__);
      streamed += block.frames.size();
    }
  }
  if (stream.ok() != r.ok || stream.reason() != r.reason || streamed != r.recording.frames.size())
    fuzz::fail("block by block differs from the whole file", __FILE__, __LINE__);
  if (!r.ok) return 0;

  const std::string again = replay::encode(r.recording);
  const replay::ReadResult back = replay::decode(again);
  if (!back.ok) fuzz::fail("a written recording does not read back", __FILE__, __LINE__);
  if (back.recording.header != r.recording.header || back.recording.frames != r.recording.frames)
    fuzz::fail("header or frames changed on the way back", __FILE__, __LINE__);
  if (back.recording.checkpoints.size() != r.recording.checkpoints.size())
    fuzz::fail("checkpoints lost on the way back", __FILE__, __LINE__);
  if (replay::encode(back.recording) != again)
    fuzz::fail("writing is not stable", __FILE__, __LINE__);
  return 0;
}
