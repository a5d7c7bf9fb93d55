#!/usr/bin/env bash
# Builds the web page into build/web/page: a folder of static files (the
# page, the game as .js and .wasm, its packed data) for any web host.
#
# The toolchain is Debian's emscripten; SDL2 and SDL2_mixer are built once
# from Debian's sources into build/web-env (scripts/web-libraries.sh). The
# pictures and sounds come from the release build's asset generator, which
# runs natively.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KX_JOBS:-3}
env_dir=$PWD/build/web-env

scripts/configure-release.sh >/dev/null
cmake --build build/release -j "$jobs" --target generate_assets generate_icons

scripts/web-libraries.sh "$env_dir"
export EM_CACHE=$env_dir/em-cache
# emcc's JavaScript optimiser needs Debian's node-acorn, which a node from
# elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Only the libraries built for the browser: never the machine's own.
export PKG_CONFIG_LIBDIR=$env_dir/prefix/lib/pkgconfig PKG_CONFIG_PATH=
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_WEB=ON -DKX_WERROR=ON \
  -DKX_WEB_LIBRARIES="$env_dir/prefix" -DKX_WEB_ASSETS="$PWD/build/release/game" \
  -DKX_WEB_ICON="$PWD/build/release/icons/64x64/apps/keldorax.png" >/dev/null
cmake --build build/web -j "$jobs"
echo "web page: $PWD/build/web/page"
