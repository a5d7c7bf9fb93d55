// kx_assetgen: writes every picture and sound of the game.
//   kx_assetgen <programdir>                  BMP\ and WAV\ files under it
//   kx_assetgen --contact-sheet <out.bmp> [<programdir>]
//   kx_assetgen --shot-sheet <out.bmp> [<programdir>]  every shot strip
//                                             (a sheet named .png is a PNG)
//   kx_assetgen --icons <dir>                 <dir>/<n>x<n>/apps/keldorax.png
//   kx_assetgen --list                        the files the first form writes,
//                                             one a line, "BMP/Maus.bmp"
// It writes exactly the files the game's catalogue loads, and fails when one
// of them has no art yet.
// The output is the same, byte for byte, on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art.h"
#include "assets/asset_files.h"
#include "contact_sheet.h"
#include "font.h"
#include "icons.h"
#include "sound.h"

namespace {

const char* const kUsage =
    "usage: kx_assetgen [--contact-sheet out.bmp] [--shot-sheet out.bmp] [--icons dir] [--list]\n"
    "                   [programdir]\n";

// "BMP\Maus.bmp" as a path below the program folder.
std::string relativeName(const std::string& gameName) {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return rel;
}

void listFiles() {
  for (const assets::AssetFile& f : assets::pictureFiles())
    std::printf("%s\n", relativeName(f.name).c_str());
  for (const assets::AssetFile& f : assets::soundFiles())
    std::printf("%s\n", relativeName(f.name).c_str());
}

// A picture or sound the catalogue loads but nobody has made: a new kind
// without its art.
bool allDrawn(const std::vector<gen::Picture>& pictures, const std::vector<gen::Sound>& sounds) {
  bool ok = true;
  for (const gen::Picture& p : pictures)
    if (p.img.w == 0) {
      std::fprintf(stderr, "kx_assetgen: no art for picture %d (%s)\n", p.number, p.file.c_str());
      ok = false;
    }
  for (const gen::Sound& s : sounds)
    if (s.wav.empty()) {
      std::fprintf(stderr, "kx_assetgen: no sound for clip %d (%s)\n", s.number, s.file.c_str());
      ok = false;
    }
  return ok;
}

bool writeAll(const std::string& dir, const std::vector<gen::Picture>& pictures,
              const std::vector<gen::Sound>& sounds) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir) / "BMP", ec);
  std::filesystem::create_directories(std::filesystem::path(dir) / "WAV", ec);
  const std::filesystem::path root(dir);
  bool ok = true;
  for (const gen::Picture& p : pictures)
    ok &= gen::writeFile((root / relativeName(p.file)).string(), gen::encodeBmp(p.img));
  for (const gen::Sound& s : sounds)
    ok &= gen::writeFile((root / relativeName(s.file)).string(), s.wav);
  return ok;
}

// A review sheet as BMP, or as PNG when its name says so.
bool writeSheet(const std::string& path, const gen::Image& img) {
  if (!path.ends_with(".png")) return gen::writeFile(path, gen::encodeBmp(img));
  gen::RgbaImage rgba{img.w, img.h, {}};
  rgba.rgba.reserve(img.rgb.size() / 3 * 4);
  for (std::size_t i = 0; i < img.rgb.size(); i += 3)
    rgba.rgba.insert(rgba.rgba.end(), {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2], 255});
  const std::string png = gen::encodePng(rgba);
  return !png.empty() && gen::writeFile(path, png);
}

}  // namespace

int main(int argc, char** argv) {
  std::string sheet, shots, dir, icons;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--contact-sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (a == "--shot-sheet" && i + 1 < argc) {
      shots = argv[++i];
    } else if (a == "--list") {
      listFiles();
      return 0;
    } else if (a == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (dir.empty() && a.rfind("--", 0) != 0) {
      dir = a;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (sheet.empty() && shots.empty() && dir.empty() && icons.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!icons.empty() && !gen::writeIcons(icons)) {
    std::fprintf(stderr, "kx_assetgen: the icons could not be written\n");
    return 1;
  }
  if (sheet.empty() && shots.empty() && dir.empty()) return 0;
  if (!gen::openFonts()) {
    std::fprintf(stderr, "kx_assetgen: cannot open the DejaVu fonts\n");
    return 1;
  }
  const std::vector<gen::Picture> pictures = gen::drawPictures();
  const std::vector<gen::Sound> sounds = gen::makeSounds();
  if (!allDrawn(pictures, sounds)) {
    gen::closeFonts();
    return 1;
  }
  bool ok = true;
  if (!dir.empty()) ok &= writeAll(dir, pictures, sounds);
  if (!sheet.empty()) ok &= writeSheet(sheet, gen::drawContactSheet(pictures));
  if (!shots.empty()) ok &= writeSheet(shots, gen::drawShotSheet(pictures));
  gen::closeFonts();
  if (!ok) std::fprintf(stderr, "kx_assetgen: a file could not be written\n");
  return ok ? 0 : 1;
}
