// Whole frames behind the menu, as the program shows them after start-up:
// the star field scrolls, objects of every kind fly in, fire and drift off.
#include <gtest/gtest.h>

#include <set>

#include "core/ids.h"
#include "support/frame_runner.h"

namespace {

TEST(AttractMode, EveryKindFliesInFiresAndLeavesAgain) {
  frame_runner::Scene scene = frame_runner::shippedScene();
  scene.seed = 3;
  frame_runner::Runner runner(scene);
  ASSERT_TRUE(runner.started());
  const GameState& g = runner.g;

  std::set<int> kinds, shotSprites;
  frame_runner::ListLengths peak;
  for (int frame = 0; frame < 4000; ++frame) {
    runner.run(1);
    for (const WorldObject& o : g.objectList) kinds.insert(o.kind);
    for (const Shot& s : g.shotList)
      if (s.hostile == 1 && s.age == 0) shotSprites.insert(s.sprite);
    frame_runner::keepPeak(peak, frame_runner::lengthsOf(g));
  }
  const std::set<int> everyKind = {
      kind::kAsteroid,    kind::kAsteroidB,     kind::kSingleGun,     kind::kTwinGun,
      kind::kEightWayGun, kind::kAimer,         kind::kMine,          kind::kHomingMine,
      kind::kHomingShip,  kind::kDodger,        kind::kCarrier,       kind::kFanShooter,
      kind::kSphere,      kind::kLargeAsteroid, kind::kSmallAsteroid, kind::kShieldBonus,
      kind::kWeaponBonus, kind::kPointsBonus,   kind::kRingBombBonus, kind::kCardBonus};
  EXPECT_EQ(kinds, everyKind);
  EXPECT_EQ(shotSprites,
            (std::set<int>{sprite::kHomingShipShot, sprite::kEightWayShot, sprite::kGunShot,
                           sprite::kTwinGunShot, sprite::kRingShot}));

  // Nothing piles up: whatever comes in also leaves.
  EXPECT_GT(peak.stars, 50u);
  EXPECT_LT(peak.stars, 400u);
  EXPECT_LT(peak.objects, 300u);
  EXPECT_LT(peak.shots, 2000u);
  // The journey stands still behind the menu.
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(g.km, 20);
  EXPECT_LE(g.speed, 1.0f);
  EXPECT_TRUE(g.starList.count() > 0);
}

}  // namespace
