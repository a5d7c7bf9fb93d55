#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer for the browser from Debian's own source
# packages, into a prefix inside the build folder. Emscripten's SDL "ports"
# would download them from the internet instead; this needs nothing but
# deb.debian.org. A second run with the same versions built returns at once.
#
#   scripts/web-libraries.sh FOLDER
#
# FOLDER gets apt/ (a private apt configuration: the machine's sources stay
# as they are), src/, em-cache/ (a writable copy of Debian's frozen
# Emscripten cache) and prefix/. Prints nothing but progress on stderr.
set -euo pipefail
folder=$(realpath -m "$1")
sdl_version=2.26.5
mixer_version=2.6.2
jobs=${KX_WEB_LIB_JOBS:-6}
prefix=$folder/prefix
stamp=$prefix/built-versions
wanted="SDL2 $sdl_version SDL2_mixer $mixer_version"

mkdir -p "$folder"
export EM_CACHE=$folder/em-cache
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
  echo "web: copying the Emscripten cache to $EM_CACHE" >&2
  rm -rf "$EM_CACHE.part"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.part"
  rm -f "$EM_CACHE.part/cache.lock"
  # The stub that turns find_package(SDL2) into the downloading port.
  rm -rf "$EM_CACHE.part/sysroot/lib/cmake/SDL2"
  # Emscripten's own SDL 1 headers come first on every include path, where
  # they would stand in for SDL2's SDL.h.
  rm -rf "$EM_CACHE.part/sysroot/include/SDL"
  mv "$EM_CACHE.part" "$EM_CACHE"
fi

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] &&
  [ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/lib/libSDL2_mixer.a" ]; then
  exit 0
fi

# Source packages through an apt configuration of our own: lists, cache and
# sources all inside the folder.
apt_dir=$folder/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o APT::Sandbox::User=root -qq)
src=$folder/src
mkdir -p "$src"
fetch() { # source package, upstream version: prints the unpacked folder
  local package=$1 version=$2 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$package-$version*" | head -n 1)
  if [ -z "$dir" ]; then
    [ -f "$apt_dir/lists/updated" ] || {
      apt-get "${apt_opts[@]}" update >&2
      touch "$apt_dir/lists/updated"
    }
    (cd "$src" && apt-get "${apt_opts[@]}" source "$package=$(
      apt-cache "${apt_opts[@]}" showsrc "$package" | sed -n "s/^Version: \($version[^ ]*\)$/\1/p" |
        head -n 1
    )" >&2)
    dir=$(find "$src" -maxdepth 1 -type d -name "$package-$version*" | head -n 1)
  fi
  [ -n "$dir" ] || {
    echo "web: no source of $package $version" >&2
    exit 1
  }
  echo "$dir"
}
sdl_src=$(fetch libsdl2 "$sdl_version")
mixer_src=$(fetch libsdl2-mixer "$mixer_version")

rm -rf "$prefix" "$folder/build-sdl" "$folder/build-mixer"
echo "web: building SDL2 $sdl_version" >&2
# Threads would need SharedArrayBuffer and cross-origin isolation from the
# web host; the game has one thread anyway.
emcmake cmake -S "$sdl_src" -B "$folder/build-sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >&2
cmake --build "$folder/build-sdl" -j "$jobs" >&2
cmake --install "$folder/build-sdl" >&2

echo "web: building SDL2_mixer $mixer_version (WAV only)" >&2
emcmake cmake -S "$mixer_src" -B "$folder/build-mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF >&2
cmake --build "$folder/build-mixer" -j "$jobs" >&2
cmake --install "$folder/build-mixer" >&2
# SDL2_mixer installs no pkg-config file for Emscripten; the game's build
# finds both libraries through pkg-config. By its full path: emcc takes
# -lSDL2_mixer for its downloading port.
cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: the mixer library for SDL2, WAV only
Version: $mixer_version
Requires: sdl2
Libs: \${libdir}/libSDL2_mixer.a
Cflags: -I\${includedir}/SDL2
PC
echo "$wanted" >"$stamp"
