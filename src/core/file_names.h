// Every file the game reads or writes, by its game name: relative to the
// program folder, with a backslash. Players, shipped data and recordings know
// the files by these names, so they never change.
#pragma once

#include <array>
#include <string>

namespace file {

inline constexpr const char* kConfig = "TXT\\konfig.txt";
inline constexpr const char* kLevelScript = "TXT\\LEVEL.txt";
inline constexpr const char* kHighScores = "TXT\\HS.txt";
// Left behind by older builds that rebuilt the table through a copy.
inline constexpr const char* kOldHighScoreCopy = "TXT\\_HS.txt";
inline constexpr const char* kAutosave = "autosave.txt";
// BMP bytes despite the name.
inline constexpr const char* kScreenshot = "BILD.jpg";

// What a game reads at its start and may write later: a recording carries
// these so that a playback starts from the same files.
inline constexpr std::array<const char*, 4> kStartFiles{kConfig, kLevelScript, kAutosave,
                                                        kHighScores};

// Pictures.
inline constexpr const char* kBlackPicture = "BMP\\schwarz.bmp";
inline constexpr const char* kShipPicture = "BMP\\_Schiff.bmp";
inline constexpr const char* kFontPicture = "BMP\\Schrift2.bmp";
inline constexpr const char* kDigitPicture = "BMP\\Zahlen.bmp";
inline constexpr const char* kPointerPicture = "BMP\\Maus.bmp";
inline constexpr const char* kNebulaPicture = "BMP\\Nebel.bmp";

// Objekt1 and Objekt13 come in two pictures, a and b; the others in one.
inline constexpr const char* kAsteroidPicture = "BMP\\Objekt1a.bmp";
inline constexpr const char* kAsteroidBPicture = "BMP\\Objekt1b.bmp";
inline constexpr const char* kSingleGunPicture = "BMP\\Objekt2a.bmp";
inline constexpr const char* kTwinGunPicture = "BMP\\Objekt3a.bmp";
inline constexpr const char* kEightWayGunPicture = "BMP\\Objekt4a.bmp";
inline constexpr const char* kAimerPicture = "BMP\\Objekt5a.bmp";
inline constexpr const char* kMinePicture = "BMP\\Objekt6a.bmp";
inline constexpr const char* kHomingMinePicture = "BMP\\Objekt7a.bmp";
inline constexpr const char* kHomingShipPicture = "BMP\\Objekt8a.bmp";
inline constexpr const char* kDodgerPicture = "BMP\\Objekt9a.bmp";
inline constexpr const char* kCarrierPicture = "BMP\\Objekt10a.bmp";
inline constexpr const char* kFanShooterPicture = "BMP\\Objekt11a.bmp";
inline constexpr const char* kSpherePicture = "BMP\\Objekt12a.bmp";
inline constexpr const char* kLargeAsteroidPicture = "BMP\\Objekt13a.bmp";
inline constexpr const char* kSmallAsteroidPicture = "BMP\\Objekt13b.bmp";

inline constexpr const char* kShieldBonusPicture = "BMP\\Bonus1.bmp";
inline constexpr const char* kWeaponBonusPicture = "BMP\\Bonus2.bmp";
inline constexpr const char* kPointsBonusPicture = "BMP\\Bonus3.bmp";
inline constexpr const char* kRingBombBonusPicture = "BMP\\Bonus4.bmp";
inline constexpr const char* kCardRateFacePicture = "BMP\\Bonus5a.bmp";
inline constexpr const char* kCardSpreadFacePicture = "BMP\\Bonus5b.bmp";

// Star n of 1..9.
inline std::string starPicture(int n) { return "BMP\\Stern" + std::to_string(n) + ".bmp"; }
// Explosion n of 1..5.
inline std::string explosionPicture(int n) {
  return "BMP\\Explosion_" + std::to_string(n) + ".bmp";
}
// The player's shot strip of weapon level k, 1..15.
inline std::string firePicture(int k) { return "BMP\\Feuer" + std::to_string(k) + ".bmp"; }
// Frame f (0..4) of the shots fired by object picture ObjektN.
inline std::string objectShotPicture(int object, int frame) {
  return "BMP\\ObjektFeuer" + std::to_string(object) + static_cast<char>('a' + frame) + ".bmp";
}

// Sounds.
// The fire sound of weapon level k, 1..15.
inline std::string fireSound(int k) { return "WAV\\" + std::to_string(k) + ".wav"; }
inline constexpr const char* kGunSound = "WAV\\O_3.wav";
inline constexpr const char* kTwinGunSound = "WAV\\O_5.wav";
inline constexpr const char* kExplosionSound = "WAV\\Explo.wav";
inline constexpr const char* kClickSound = "WAV\\druck.wav";

}  // namespace file
