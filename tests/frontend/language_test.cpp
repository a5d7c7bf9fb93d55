#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "shell/digest.h"
#include "support/frame_runner.h"
#include "support/screen_text.h"

namespace {

struct Played {
  std::vector<platform::Digest> digests;  // after every frame
  std::string hudLabel;                   // the first cells of the top line, last frame
  int titleGlyphs = 0;                    // glyphs of the title card rows, over the run
};

// The first kilometres of a game at level 1, flown and fired through, in
// the given language.
Played play(Language l, int frames) {
  setLanguage(l);
  frame_runner::Scene scene = frame_runner::shippedScene();
  scene.startGame = true;
  scene.seed = 7;
  for (int i = 0; i < frames; ++i)
    scene.input.push_back({{}, i % 90 < 45 ? 3 : -3, i % 60 < 30 ? 2 : -2, i % 7 < 4, i % 50 == 0});
  frame_runner::Runner runner(scene);
  screen_text::makeFontSheet();
  Played run;
  for (int i = 0; i < frames; ++i) {
    runner.run(1);
    run.digests.push_back(digestOf(runner.g));
    for (const headless::LogEntry& e : headless::log())
      if (screen_text::isGlyph(e) && (e.y == 200 || e.y == 270)) ++run.titleGlyphs;
  }
  run.hudLabel = screen_text::at(0, 0, 10);
  setLanguage(Language::German);
  return run;
}

// The language changes what is drawn and nothing else, so a recording
// verifies in whichever language it was made or is played back.
TEST(Language, ChangesWhatIsDrawnNeverWhatHappens) {
  constexpr int kFrames = 900;
  const Played german = play(Language::German, kFrames);
  const Played english = play(Language::English, kFrames);
  ASSERT_EQ(german.digests.size(), english.digests.size());
  for (std::size_t i = 0; i < german.digests.size(); ++i) {
    ASSERT_EQ(german.digests[i].size(), english.digests[i].size());
    for (std::size_t p = 0; p < german.digests[i].size(); ++p)
      ASSERT_EQ(german.digests[i][p].hash, english.digests[i][p].hash)
          << "frame " << i + 1 << ", " << german.digests[i][p].name;
  }
  // Both runs really drew, and each in its own language.
  EXPECT_EQ(german.hudLabel, "KILOMETER ");
  EXPECT_EQ(english.hudLabel, "KILOMETRES");
  EXPECT_GT(german.titleGlyphs, 0) << "a title card came up";
  EXPECT_GT(english.titleGlyphs, 0);
}

}  // namespace
