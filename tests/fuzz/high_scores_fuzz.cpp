// The high-score commit on any table: the old lines stay in their order up
// to the first empty one, the new entry goes in exactly once at its place,
// the file ends with the closing empty line, and only then is the save gone.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "files/high_scores.h"
#include "fuzz_support.h"
#include "lanes.h"
#include "platform/headless/headless.h"

namespace {

const char* const kTable = file::kHighScores;
// What the name keys can type.
constexpr std::string_view kNameCharacters =
    "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ \xDF\xDC\xC4\xD6.-+,#";

// The lines of the table up to its first empty line, as the reader sees them.
std::vector<std::string> tableOf(std::string_view bytes) {
  int present = 0;
  std::vector<std::string> lines =
      fuzz::splitLines(bytes, static_cast<int>(bytes.size()) + 1, &present);
  std::vector<std::string> table;
  for (std::string& line : lines) {
    if (line.empty()) break;
    table.push_back(std::move(line));
  }
  return table;
}

// The score of a line whose key (columns 20 to 27) is plain digits between
// blanks; -1 for any other key, whose rank the check leaves alone.
long long plainScore(const std::string& line) {
  if (line.size() < 20) return -1;
  std::string key = line.substr(19, 8);
  std::size_t a = key.find_first_not_of(' ');
  if (a == std::string::npos) return -1;
  std::size_t b = key.find_last_not_of(' ');
  key = key.substr(a, b - a + 1);
  for (char c : key)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  return std::stoll(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::programFolder();
  headless::reset();
  fuzz::Input in{fuzz::bytesOf(data, size)};
  GameState g;
  const std::uint8_t flags = in.byte();
  const int nameLength = flags % 20;
  g.playerName.clear();
  for (int i = 0; i < nameLength; ++i)
    g.playerName += kNameCharacters[in.byte() % kNameCharacters.size()];
  g.playerName += '_';
  g.points = in.int32();
  g.km = 20 + in.byte();
  const bool tableThere = (flags & 0x80) == 0;
  const std::string old(in.rest);
  if (tableThere)
    fuzz::writeFile(kTable, old);
  else
    fuzz::removeFile(kTable);
  fuzz::writeFile(file::kAutosave, "[autosave]\r\n");

  commitHighScore(g);

  const std::string entry =
      scoreRow(g.playerName.substr(0, g.playerName.size() - 1), g.points, g.km - 20);
  const std::vector<std::string> before = tableThere ? tableOf(old) : std::vector<std::string>{};
  const std::string written = fuzz::readFile(kTable);
  // Every line the commit writes ends in CR LF, and the last one is empty.
  FUZZ_CHECK(written.size() >= 4 && written.compare(written.size() - 4, 4, "\r\n\r\n") == 0);
  std::vector<std::string> after;
  for (std::size_t pos = 0; pos + 2 < written.size();) {
    std::size_t end = written.find("\r\n", pos);
    FUZZ_CHECK(end != std::string::npos);
    after.push_back(written.substr(pos, end - pos));
    pos = end + 2;
  }
  FUZZ_CHECK(after.size() == before.size() + 1);
  // The entry sits where the old lines stop scoring at least as much.
  std::size_t at = 0;
  while (at < before.size() && after[at] == before[at]) ++at;
  FUZZ_CHECK(after[at] == entry);
  // Old lines equal to the entry leave its place open among them; it went
  // in before the first of them.
  while (at > 0 && before[at - 1] == entry) --at;
  for (std::size_t i = at; i < before.size(); ++i) FUZZ_CHECK(after[i + 1] == before[i]);
  for (std::size_t i = 0; i < at; ++i) {
    long long s = plainScore(before[i]);
    FUZZ_CHECK(s < 0 || s >= g.points);
  }
  if (at < before.size()) {
    long long s = plainScore(before[at]);
    FUZZ_CHECK(s < 0 || s < g.points);
  }
  FUZZ_CHECK(fuzz::readFile(file::kAutosave).empty());
  return 0;
}
