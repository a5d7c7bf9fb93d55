#include "assets/catalogue.h"

#include <cstddef>
#include <cstdio>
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

// The game goes on without a picture or a sound, but the player should learn
// which file it missed and whether it was there at all.
void sayNotLoaded(const std::string& file) {
  const char* why = platform::fileExists(file) ? "not a file the game can use" : "missing";
  std::fprintf(stderr, "keldorax: %s not loaded: %s\n", platform::nativePath(file).c_str(), why);
}

// Sprite n and its quad from the file; false (and said) when it failed.
bool loadPicture(int n, const std::string& file) {
  if (!platform::loadSprite(n, file)) {
    sayNotLoaded(file);
    return false;
  }
  platform::makeQuad(n);
  return true;
}

template <std::size_t N>
int loadPictures(const Picture (&pictures)[N]) {
  int loaded = 0;
  for (const Picture& p : pictures) loaded += loadPicture(p.number, p.file);
  return loaded;
}

void loadSound(int n, const std::string& file) {
  if (!platform::loadClip(n, file)) sayNotLoaded(file);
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

int loadFireFrames() {
  int loaded = 0;
  for (int k = 1; k <= 15; ++k) {
    const int strip = sprite::kPlayerShots + 10 * k;
    loaded += loadPicture(strip, "BMP\\Feuer" + std::to_string(k) + ".bmp");
    // Frame 0 takes the strip's own number, so it is cut last: frames 1 to 4
    // still need the whole strip.
    for (int f = 4; f >= 0; --f) {
      platform::cutSprite(strip, strip + f, 0, 32 * f, 32, 32);
      platform::makeQuad(strip + f);
    }
  }
  return loaded;
}

int loadObjectFire() {
  int loaded = 0;
  for (const ShotStrip& s : kObjectShotStrips) {
    for (int f = 0; f < 5; ++f) {
      loaded += loadPicture(s.sprite + f, "BMP\\ObjektFeuer" + std::to_string(s.object) +
                                              static_cast<char>('a' + f) + ".bmp");
    }
  }
  return loaded;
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
  loadPicture(n, file);
}

void addKey(GameState& g, int scanCode, const std::string& character) {
  g.keyTable.push_back(KeyEntry{scanCode, character});
}

bool loadCatalogue(GameState& g) {
  int pictures = 0;
  pictures += loadPicture(sprite::kFont, "BMP\\Schrift2.bmp");
  pictures += loadPicture(sprite::kDigitStrip, "BMP\\Zahlen.bmp");
  pictures += loadPicture(sprite::kPointer, "BMP\\Maus.bmp");
  for (int n = sprite::kFirstStar; n <= sprite::kLastStar; ++n)
    pictures += loadPicture(n, "BMP\\Stern" + std::to_string(n - sprite::kFirstStar + 1) + ".bmp");
  pictures += loadPicture(sprite::kNebula, "BMP\\Nebel.bmp");
  pictures += loadPictures(kObjectPictures);

  pictures += loadFireFrames();

  pictures += loadPictures(kBonusPictures);
  pictures += loadObjectFire();

  cutDigitGlyphs();

  pictures += loadPicture(sprite::kBlack, "BMP\\schwarz.bmp");
  pictures += loadPicture(sprite::kShip, "BMP\\_Schiff.bmp");
  pictures += loadPictures(kExplosionPictures);

  for (int n = 1; n <= 15; ++n) loadSound(n, "WAV\\" + std::to_string(n) + ".wav");
  loadSound(clip::kGunFire, "WAV\\O_3.wav");
  loadSound(clip::kTwinGunFire, "WAV\\O_5.wav");
  loadSound(clip::kExplosion, "WAV\\Explo.wav");
  loadSound(clip::kClick, "WAV\\druck.wav");

  g.starList.clear();
  g.objectList.clear();
  g.shotList.clear();
  g.popupList.clear();
  g.particleList.clear();
  g.keyTable.clear();
  for (const NameKey& k : kNameKeys) addKey(g, k.scanCode, k.character);
  return pictures > 0;
}
