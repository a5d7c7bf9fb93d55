#!/usr/bin/env bash
# Builds the game and starts it from its program folder; with --web, builds
# the web page and serves it on http://127.0.0.1:8000/.
set -euo pipefail
cd "$(dirname "$0")"
# --web: the web page instead, served on this machine only.
if [ "${1:-}" = --web ]; then
  scripts/install-deps.sh --web
  KX_JOBS=$(nproc) scripts/build-web.sh
  echo "KELDORAX in the browser: http://127.0.0.1:8000/"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/page
fi
scripts/install-deps.sh
scripts/configure-release.sh
cmake --build build/release -j "$(nproc)" --target keldorax
exec build/release/game/keldorax "$@"
