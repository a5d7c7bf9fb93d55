#include "core/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct LaneCase {
  std::string text;
  std::int32_t value;
};

TEST(LaneNumber, FollowsTheGamesOwnDigitRule) {
  // A blank is worth 240, not nothing; codes below '0' wrap around 256; only
  // the first minus negates, a second one is a digit worth 253.
  const LaneCase cases[] = {
      {"61", 61},     {" ", 240}, {"1 ", 250},   {" 1", 2401},       {"A", 17},
      {"1a", 59},     {"-2", -2}, {"", 0},       {"7", 7},           {"-", 0},
      {"--5", -2535}, {"/", 255}, {"\xFF", 207}, {"0000000042", 42},
  };
  for (const LaneCase& c : cases) EXPECT_EQ(laneNumber(c.text), c.value) << '"' << c.text << '"';
}

// Hand-edited lanes and configuration lines can be any length; the sum must
// come out as 32-bit two's-complement arithmetic gives it (the sanitizer
// build turns any signed overflow here into a failure).
TEST(LaneNumber, LongTextsWrapAtThirtyTwoBits) {
  const LaneCase cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", kIntMin},
      {"-2147483648", kIntMin},
      {"4294967296", 0},
      {"99999999999", 1215752191},
      {std::string(1000, '9'), -1},  // 10^1000 - 1, and 2^32 divides 10^1000
      {"-" + std::string(1000, '9'), 1},
      {std::string(100, 'Z'), -1431655770},
  };
  for (const LaneCase& c : cases)
    EXPECT_EQ(laneNumber(c.text), c.value) << c.text.size() << " bytes: " << c.text.substr(0, 12);
}

TEST(Roundi, HalvesGoToTheEvenNeighbour) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},  {3.5f, 4},  {-0.5f, 0},
               {-1.5f, -2}, {-2.5f, -2}, {2.49f, 2}, {2.51f, 3}, {-7.0f, -7}};
  for (const auto& c : cases) {
    EXPECT_EQ(roundi(c.in), c.out) << c.in;
    EXPECT_EQ(roundi(static_cast<double>(c.in)), c.out) << c.in << " as double";
  }
}

TEST(Roundi, OutOfRangeSaturatesAndNanGivesZero) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(roundi(1e10f), kIntMax);
  EXPECT_EQ(roundi(-1e10f), kIntMin);
  EXPECT_EQ(roundi(inf), kIntMax);
  EXPECT_EQ(roundi(-inf), kIntMin);
  EXPECT_EQ(roundi(std::nanf("")), 0);
  EXPECT_EQ(roundi(2147483647.5), kIntMax);  // rounds to 2^31, one past the top
  EXPECT_EQ(roundi(-2147483648.4), kIntMin);
  EXPECT_EQ(roundi(2147483520.0f), 2147483520);  // the largest float below 2^31 fits
  EXPECT_EQ(roundi(std::nan("")), 0);
}

TEST(WrappingArithmetic, GivesTwosComplementResults) {
  EXPECT_EQ(wrapAdd(kIntMax, 1), kIntMin);
  EXPECT_EQ(wrapAdd(kIntMin, -1), kIntMax);
  EXPECT_EQ(wrapAdd(-5, 3), -2);
  EXPECT_EQ(wrapMul(65536, 65536), 0);
  EXPECT_EQ(wrapMul(kIntMin, -1), kIntMin);
  EXPECT_EQ(wrapMul(kIntMax, 20), -20);
  EXPECT_EQ(wrapMul(-3, 20), -60);
}

TEST(Cp1252Literal, WritesOneBytePerCharacter) {
  EXPECT_EQ("ZURÜCK"_cp, std::string("ZUR\xDC"
                                     "CK"));
  EXPECT_EQ("höher."_cp, std::string("h\xF6her."));
  EXPECT_EQ("ÄÖÜß"_cp, std::string("\xC4\xD6\xDC\xDF"));
  EXPECT_EQ(""_cp, std::string());
  EXPECT_EQ(
      "A\xC2\xA0"
      "B"_cp,
      std::string("A\xA0"
                  "B"));  // no-break space, the lowest of them
}

TEST(RandomDraw, CoversZeroToNInclusive) {
  platform::seedRandom(12345);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = R(9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);  // both ends come up: n + 1 values
  for (int i = 0; i < 100; ++i) ASSERT_EQ(R(0), 0);
}

TEST(RandomDraw, SameSeedSameSequence) {
  auto draw = [](std::uint32_t seed) {
    platform::seedRandom(seed);
    std::string s;
    for (int i = 0; i < 20; ++i) s += std::to_string(R(1000)) + ",";
    return s;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

}  // namespace
