/*
 * Turns the ship canvas into RGBA pixels, encodes them as PNG in memory and writes one file per
 * icon size. A size that fails makes writeIcons return false, but the remaining sizes are still
 * tried.
 */
#include "icons.h"

#include <png.h>

#include <filesystem>
#include <string>

#include "art.h"

namespace gen {

std::string encodePng(const RgbaImage& img) {
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(img.w);
  info.height = static_cast<png_uint_32>(img.h);
  info.format = PNG_FORMAT_RGBA;
  // libpng's simplified writer stamps no time, so the bytes are the same
  // on every run.
  png_alloc_size_t size = 0;
  // Without a buffer libpng only reports the size it needs; the second call fills a string of that
  // length.
  if (!png_image_write_to_memory(&info, nullptr, &size, 0, img.rgba.data(), 0, nullptr)) return "";
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&info, bytes.data(), &size, 0, img.rgba.data(), 0, nullptr))
    return "";
  bytes.resize(size);
  return bytes;
}

RgbaImage drawIcon(int size) { return playerShipCanvas(size).resolveWithAlpha(); }

bool writeIcons(const std::string& dir) {
  bool ok = true;
  for (int size : kIconSizes) {
    const std::string n = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(dir) / (n + "x" + n) / "apps";
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed writeFile.
    std::filesystem::create_directories(folder, ec);
    const std::string png = encodePng(drawIcon(size));
    ok &= !png.empty() && writeFile((folder / "keldorax.png").string(), png);
  }
  return ok;
}

}  // namespace gen
