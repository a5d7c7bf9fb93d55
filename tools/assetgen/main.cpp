// kx_assetgen: writes every picture and sound of the game.
//   kx_assetgen <programdir>                  BMP\ and WAV\ files under it
//   kx_assetgen --contact-sheet <out.bmp> [<programdir>]
//   kx_assetgen --icons <dir>                 <dir>/<n>x<n>/apps/keldorax.png
// The output is the same, byte for byte, on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art.h"
#include "contact_sheet.h"
#include "font.h"
#include "icons.h"
#include "sound.h"

namespace {

const char* const kUsage =
    "usage: kx_assetgen [--contact-sheet out.bmp] [--icons dir] [programdir]\n";

std::string nativeName(const std::string& dir, const std::string& gameName) {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return (std::filesystem::path(dir) / rel).string();
}

bool writeAll(const std::string& dir, const std::vector<gen::Picture>& pictures) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir) / "BMP", ec);
  std::filesystem::create_directories(std::filesystem::path(dir) / "WAV", ec);
  bool ok = true;
  for (const gen::Picture& p : pictures)
    ok &= gen::writeFile(nativeName(dir, p.file), gen::encodeBmp(p.img));
  for (const gen::Sound& s : gen::makeSounds())
    ok &= gen::writeFile(nativeName(dir, s.file), s.wav);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sheet, dir, icons;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--contact-sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (a == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (dir.empty() && a.rfind("--", 0) != 0) {
      dir = a;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (sheet.empty() && dir.empty() && icons.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!icons.empty() && !gen::writeIcons(icons)) {
    std::fprintf(stderr, "kx_assetgen: the icons could not be written\n");
    return 1;
  }
  if (sheet.empty() && dir.empty()) return 0;
  if (!gen::openFonts()) {
    std::fprintf(stderr, "kx_assetgen: cannot open the DejaVu fonts\n");
    return 1;
  }
  const std::vector<gen::Picture> pictures = gen::drawPictures();
  bool ok = true;
  if (!dir.empty()) ok &= writeAll(dir, pictures);
  if (!sheet.empty()) ok &= gen::writeFile(sheet, gen::encodeBmp(gen::drawContactSheet(pictures)));
  gen::closeFonts();
  if (!ok) std::fprintf(stderr, "kx_assetgen: a file could not be written\n");
  return ok ? 0 : 1;
}
