#include "assets/catalogue.h"

#include <cstddef>
#include <string>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/platform.h"

namespace {

struct Picture {
  int number;  // the sprite and the quad it becomes
  const char* file;
};

template <std::size_t N>
void loadPictures(const Picture (&pictures)[N]) {
  for (const Picture& p : pictures) loadGameSprite(p.number, p.file);
}

// Objekt1 and Objekt13 come in two pictures, a and b; the others in one.
constexpr Picture kObjectPictures[] = {
    {kind::kAsteroid, "BMP\\Objekt1a.bmp"},       {kind::kAsteroidB, "BMP\\Objekt1b.bmp"},
    {kind::kSingleGun, "BMP\\Objekt2a.bmp"},      {kind::kTwinGun, "BMP\\Objekt3a.bmp"},
    {kind::kEightWayGun, "BMP\\Objekt4a.bmp"},    {kind::kAimer, "BMP\\Objekt5a.bmp"},
    {kind::kMine, "BMP\\Objekt6a.bmp"},           {kind::kHomingMine, "BMP\\Objekt7a.bmp"},
    {kind::kHomingShip, "BMP\\Objekt8a.bmp"},     {kind::kDodger, "BMP\\Objekt9a.bmp"},
    {kind::kCarrier, "BMP\\Objekt10a.bmp"},       {kind::kFanShooter, "BMP\\Objekt11a.bmp"},
    {kind::kSphere, "BMP\\Objekt12a.bmp"},        {kind::kLargeAsteroid, "BMP\\Objekt13a.bmp"},
    {kind::kSmallAsteroid, "BMP\\Objekt13b.bmp"},
};

constexpr Picture kBonusPictures[] = {
    {kind::kShieldBonus, "BMP\\Bonus1.bmp"},     {kind::kWeaponBonus, "BMP\\Bonus2.bmp"},
    {kind::kPointsBonus, "BMP\\Bonus3.bmp"},     {kind::kRingBombBonus, "BMP\\Bonus4.bmp"},
    {sprite::kCardRateFace, "BMP\\Bonus5a.bmp"}, {sprite::kCardSpreadFace, "BMP\\Bonus5b.bmp"},
};

constexpr Picture kExplosionPictures[] = {
    {sprite::kOrangeSparks, "BMP\\Explosion_1.bmp"},
    {sprite::kRedSparks, "BMP\\Explosion_2.bmp"},
    {sprite::kBlueSparks, "BMP\\Explosion_3.bmp"},
    {sprite::kVioletSparks, "BMP\\Explosion_4.bmp"},
    {sprite::kMenuSparkle, "BMP\\Explosion_5.bmp"},
};

// The enemies' shot strips, each named after the object (ObjektN) that fires it.
struct ShotStrip {
  int sprite;
  int object;
};

constexpr ShotStrip kObjectShotStrips[] = {
    {sprite::kGunShot, 2},
    {sprite::kTwinGunShot, 3},
    {sprite::kShrapnel, 6},
    {sprite::kRingShot, 11},
};

void loadFireFrames() {
  for (int k = 1; k <= 15; ++k) {
    const int strip = sprite::kPlayerShots + 10 * k;
    loadGameSprite(strip, "BMP\\Feuer" + std::to_string(k) + ".bmp");
    // Frame 0 takes the strip's own number, so it is cut last: frames 1 to 4
    // still need the whole strip.
    for (int f = 4; f >= 0; --f) {
      platform::cutSprite(strip, strip + f, 0, 32 * f, 32, 32);
      platform::makeQuad(strip + f);
    }
  }
}

void loadObjectFire() {
  for (const ShotStrip& s : kObjectShotStrips) {
    for (int f = 0; f < 5; ++f) {
      loadGameSprite(s.sprite + f, "BMP\\ObjektFeuer" + std::to_string(s.object) +
                                       static_cast<char>('a' + f) + ".bmp");
    }
  }
}

void cutDigitGlyphs() {
  for (int i = 0; i <= 30; ++i) {
    platform::cutSprite(sprite::kDigitStrip, sprite::kBrightDigits + i, 0, 16 * i, 20, 16);
    platform::makeQuad(sprite::kBrightDigits + i);
    platform::cutSprite(sprite::kDigitStrip, sprite::kDigits + i, 20, 16 * i, 20, 16);
    platform::makeQuad(sprite::kDigits + i);
  }
}

struct NameKey {
  int scanCode;
  const char* character;  // one cp1252 byte
};

// Set-1 positions: letters by the scan code's key name (21 is "Y", 44 "Z"),
// the rest by the German labels at those positions.
const NameKey kNameKeys[] = {
    {2, "1"},  {3, "2"},  {4, "3"},     {5, "4"},     {6, "5"},     {7, "6"},     {8, "7"},
    {9, "8"},  {10, "9"}, {11, "0"},    {30, "A"},    {48, "B"},    {46, "C"},    {32, "D"},
    {18, "E"}, {33, "F"}, {34, "G"},    {35, "H"},    {23, "I"},    {36, "J"},    {37, "K"},
    {38, "L"}, {50, "M"}, {49, "N"},    {24, "O"},    {25, "P"},    {16, "Q"},    {19, "R"},
    {31, "S"}, {20, "T"}, {22, "U"},    {47, "V"},    {17, "W"},    {45, "X"},    {21, "Y"},
    {44, "Z"}, {57, " "}, {12, "\xDF"}, {26, "\xDC"}, {40, "\xC4"}, {39, "\xD6"}, {52, "."},
    {53, "-"}, {27, "+"}, {51, ","},    {43, "#"},
};

}  // namespace

void loadGameSprite(int n, const std::string& file) {
  // A missing or unreadable file leaves the number without sprite and quad.
  if (platform::loadSprite(n, file)) platform::makeQuad(n);
}

void addKey(GameState& g, int scanCode, const std::string& character) {
  g.keyTable.push_back(KeyEntry{scanCode, character});
}

void loadCatalogue(GameState& g) {
  loadGameSprite(sprite::kFont, "BMP\\Schrift2.bmp");
  loadGameSprite(sprite::kDigitStrip, "BMP\\Zahlen.bmp");
  loadGameSprite(sprite::kPointer, "BMP\\Maus.bmp");
  for (int n = sprite::kFirstStar; n <= sprite::kLastStar; ++n)
    loadGameSprite(n, "BMP\\Stern" + std::to_string(n - sprite::kFirstStar + 1) + ".bmp");
  loadGameSprite(sprite::kNebula, "BMP\\Nebel.bmp");
  loadPictures(kObjectPictures);

  loadFireFrames();

  loadPictures(kBonusPictures);
  loadObjectFire();

  cutDigitGlyphs();

  loadGameSprite(sprite::kBlack, "BMP\\schwarz.bmp");
  loadGameSprite(sprite::kShip, "BMP\\_Schiff.bmp");
  loadPictures(kExplosionPictures);

  for (int n = 1; n <= 15; ++n) platform::loadClip(n, "WAV\\" + std::to_string(n) + ".wav");
  platform::loadClip(clip::kGunFire, "WAV\\O_3.wav");
  platform::loadClip(clip::kTwinGunFire, "WAV\\O_5.wav");
  platform::loadClip(clip::kExplosion, "WAV\\Explo.wav");
  platform::loadClip(clip::kClick, "WAV\\druck.wav");

  g.starList.clear();
  g.objectList.clear();
  g.shotList.clear();
  g.popupList.clear();
  g.particleList.clear();
  g.keyTable.clear();
  for (const NameKey& k : kNameKeys) addKey(g, k.scanCode, k.character);
}
