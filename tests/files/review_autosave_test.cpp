// Continuing a save whose first line is not the one the game writes: the line
// is read up to its end by the usual line rules and never looked at, so the
// numbers behind it load whatever the line says or however long it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/autosave.h"
#include "support/play_state.h"

namespace {

std::string le(std::initializer_list<std::int32_t> values) {
  std::string out;
  for (std::int32_t v : values) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
  }
  return out;
}

TEST(AutosaveFirstLine, AnyFirstLineIsSkippedUpToItsEnd) {
  // Header, then one star and empty object, shot and particle lists.
  const std::string body =
      le({1, 7, 250, 3, 4321, 90, 0, 1, 3, 2}) + le({1, 1002, 640, 120, 33}) + le({0, 0, 0});
  struct Case {
    const char* name;
    std::string firstLine;
  };
  const std::vector<Case> cases{
      {"as written", "[autosave]\r\n"},
      {"another text", "SPIELSTAND VOM MONTAG\r\n"},
      {"empty line", "\r\n"},
      {"LF only", "[autosave]\n"},
      {"CR and any byte", "[autosave]\rX"},
      {"ended by NUL", std::string("[autosave]") + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    TempProgramDir dir;
    dir.write("autosave.txt", c.firstLine + body);
    GameState g = playingState();
    loadGame(g);
    EXPECT_EQ(g.kmFrame, 7);
    EXPECT_EQ(g.km, 250);
    EXPECT_EQ(g.points, 4321);
    EXPECT_EQ(g.fireRate, 2);
    ASSERT_EQ(g.starList.count(), 1u);
    EXPECT_EQ(g.starList.front().sprite, 1002);
    EXPECT_FLOAT_EQ(g.starList.front().depth, 33.0f);
    EXPECT_TRUE(g.objectList.empty());
  }
}

}  // namespace
