// The numbers the game's pieces are known by: object kinds, sprite and quad
// numbers, sound clips, keys and menu codes. Save files and level scripts
// hold these values, so they never change.
//
// Every catalogue sprite N is also quad N, and a world object is drawn with
// the quad of its kind, so a kind doubles as its picture's number.
#pragma once

#include "platform/keys.h"

namespace kind {

inline constexpr int kAsteroid = 2011;  // the level script gives 2011 or 2012
inline constexpr int kAsteroidB = 2012;
inline constexpr int kSingleGun = 2021;
inline constexpr int kTwinGun = 2031;
inline constexpr int kEightWayGun = 2041;
inline constexpr int kAimer = 2051;
inline constexpr int kMine = 2061;
inline constexpr int kHomingMine = 2071;
inline constexpr int kHomingShip = 2081;  // also what a carrier launches
inline constexpr int kDodger = 2091;
inline constexpr int kCarrier = 2101;
inline constexpr int kFanShooter = 2111;
inline constexpr int kSphere = 2121;
inline constexpr int kLargeAsteroid = 2131;
inline constexpr int kSmallAsteroid = 2132;  // a large one's chips and last piece

// Bonuses. Every kind from here up is collected, not fought.
inline constexpr int kFirstBonus = 4000;
inline constexpr int kShieldBonus = 4001;
inline constexpr int kWeaponBonus = 4002;
inline constexpr int kPointsBonus = 4003;
inline constexpr int kRingBombBonus = 4004;
inline constexpr int kCardBonus = 4010;  // turning card: spread on one face, rate on the other

}  // namespace kind

namespace sprite {

inline constexpr int kBlack = 0;  // loaded, but the menu shades instead of drawing it
inline constexpr int kShip = 1;
// The five explosion pictures serve as particles: debris, sparkles, the intro.
inline constexpr int kOrangeSparks = 11;
inline constexpr int kRedSparks = 21;
inline constexpr int kBlueSparks = 31;
inline constexpr int kVioletSparks = 41;
inline constexpr int kMenuSparkle = 51;
inline constexpr int kFont = 123;
inline constexpr int kDigitStrip = 543;
inline constexpr int kPointer = 654;
inline constexpr int kFirstStar = 1001;  // stars 1001..1009
inline constexpr int kLastStar = 1009;
inline constexpr int kNebula = 1101;
// Shot strips: strip k of the player's fire is 3000 + 10k with its five
// frames at strip + 0..4, so a weapon value w fires sprite 3000 + w.
inline constexpr int kPlayerShots = 3000;
inline constexpr int kHomingShipShot = 3010;
inline constexpr int kEightWayShot = 3060;
inline constexpr int kCardRateFace = 4011;
inline constexpr int kCardSpreadFace = 4012;
inline constexpr int kGunShot = 4020;
inline constexpr int kTwinGunShot = 4030;
inline constexpr int kShrapnel = 4060;
inline constexpr int kRingShot = 4110;  // the sphere's burst and the fan shooter's fans
// Score digits: quad 5000 + v is value v's bright top layer, 5100 + v the number.
inline constexpr int kBrightDigits = 5000;
inline constexpr int kDigits = 5100;
inline constexpr int kScreenshot = 6543;

}  // namespace sprite

namespace clip {

// Clips 1..15 are the fire sounds of weapon levels 1..15.
inline constexpr int kEightWayGun = 8;
inline constexpr int kGunFire = 103;
inline constexpr int kTwinGunFire = 105;
inline constexpr int kExplosion = 201;
inline constexpr int kClick = 500;

}  // namespace clip

namespace key = platform::key;

// A menu code is page * 10 + row; page 0 is the main menu.
namespace menu {

inline constexpr int kMainPage = 0;
inline constexpr int kPlayPage = 1;
inline constexpr int kOptionsPage = 2;
inline constexpr int kHelpPage = 3;

inline constexpr int kPlay = 1;
inline constexpr int kOptions = 2;
inline constexpr int kHelp = 3;
inline constexpr int kQuit = 4;
inline constexpr int kNewGame = 11;
inline constexpr int kContinue = 12;
inline constexpr int kPlayBack = 13;
inline constexpr int kDifficulty = 21;
inline constexpr int kStartLevel = 22;
inline constexpr int kOptionsBack = 23;
inline constexpr int kHelpBack = 31;

}  // namespace menu

// The picture the game draws, whatever the window: everything is placed in
// these coordinates and letterboxed onto the screen.
namespace picture {

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;

}  // namespace picture
