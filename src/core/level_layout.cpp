/*
 * Looks up title cards and difficulties by number. Both finders scan a small table from the front
 * and return a pointer to the matching row in static storage, valid for the rest of the run, or
 * nullptr when no row matches.
 */
#include "core/level_layout.h"

std::span<const TitleCard> titleCards() {
  using enum Text;
  // Static because the returned span and findCard's pointers refer to it after the call ends.
  static const TitleCard cards[] = {
      {11, FirstDefence, AsteroidBelt},
      {12, FirstDefence, SecondaryFighters},
      {13, FirstDefence, PrimaryFighters},
      {14, FirstDefence, SmallShieldWall},
      {21, SecondDefence, Sharpshooters},
      {22, SecondDefenceSpaced, SphereFighters},
      {23, SecondDefenceSpaced, SmallShieldWall},
      {31, GasCloud, Hideout},
      {32, GasCloud, MagneticMines},
      {33, GasCloud, GasGuards},
      {41, Andromeda, RoyalFighters},
      {42, Andromeda, Dodgers},
      {43, Andromeda, Stations},
      {51, Darkness, Phantoms},
      {52, Darkness, BigMines},
      {53, Darkness, Aliens},
      {card::kEnd, End, NoSubtitle},
  };
  return cards;
}

const TitleCard* findCard(int code) {
  for (const TitleCard& c : titleCards())
    if (c.code == code) return &c;
  return nullptr;
}

const Difficulty* findDifficulty(int actionOdds) {
  for (const Difficulty& d : kDifficulties)
    if (d.actionOdds == actionOdds) return &d;
  return nullptr;
}
