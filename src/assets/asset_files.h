// Every file the catalogue loads, with the number it loads under, in the
// order it loads them. The asset generator writes exactly these files, so a
// picture added here (or a kind added to the kind table) is one the
// generator has to draw.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_rules.h"
#include "core/ids.h"
#include "core/kinds.h"

namespace assets {

struct AssetFile {
  int number;        // the sprite (a strip: its first frame) or the clip
  std::string name;  // the game's file name, "BMP\Objekt1a.bmp"
};

// Weapon levels 1..15 each have a shot strip of their own and a fire sound
// under the clip of the same number.
inline constexpr int kWeaponLevels = kTopWeaponLevel;
constexpr int fireStrip(int level) { return sprite::kPlayerShots + 10 * level; }
// Every shot strip holds this many frames, the first under the strip's number.
inline constexpr int kShotFrames = 5;

// Explosion_1 to Explosion_5, in file order.
inline constexpr int kSparkSprites[] = {sprite::kOrangeSparks, sprite::kRedSparks,
                                        sprite::kBlueSparks, sprite::kVioletSparks,
                                        sprite::kMenuSparkle};

inline std::vector<AssetFile> pictureFiles() {
  std::vector<AssetFile> files{{sprite::kFont, file::kFontPicture},
                               {sprite::kDigitStrip, file::kDigitPicture},
                               {sprite::kPointer, file::kPointerPicture}};
  for (int n = sprite::kFirstStar; n <= sprite::kLastStar; ++n)
    files.push_back({n, file::starPicture(n - sprite::kFirstStar + 1)});
  files.push_back({sprite::kNebula, file::kNebulaPicture});
  // A kind is drawn with the quad of its own number.
  for (const KindRow& k : kKinds)
    if (k.picture && !k.bonus) files.push_back({k.kind, k.picture});
  for (int level = 1; level <= kWeaponLevels; ++level)
    files.push_back({fireStrip(level), file::firePicture(level)});
  for (const KindRow& k : kKinds)
    if (k.picture && k.bonus) files.push_back({k.kind, k.picture});
  files.push_back({sprite::kCardRateFace, file::kCardRateFacePicture});
  files.push_back({sprite::kCardSpreadFace, file::kCardSpreadFacePicture});
  // Borrowed player strips (object 0) come with the fire strips above.
  for (const EnemyShotRow& s : kEnemyShots)
    if (s.object != 0)
      for (int f = 0; f < kShotFrames; ++f)
        files.push_back({s.sprite + f, file::objectShotPicture(s.object, f)});
  files.push_back({sprite::kBlack, file::kBlackPicture});
  files.push_back({sprite::kShip, file::kShipPicture});
  for (std::size_t i = 0; i < std::size(kSparkSprites); ++i)
    files.push_back({kSparkSprites[i], file::explosionPicture(static_cast<int>(i) + 1)});
  return files;
}

inline std::vector<AssetFile> soundFiles() {
  std::vector<AssetFile> files;
  for (int level = 1; level <= kWeaponLevels; ++level)
    files.push_back({level, file::fireSound(level)});
  files.push_back({clip::kGunFire, file::kGunSound});
  files.push_back({clip::kTwinGunFire, file::kTwinGunSound});
  files.push_back({clip::kExplosion, file::kExplosionSound});
  files.push_back({clip::kClick, file::kClickSound});
  return files;
}

}  // namespace assets
