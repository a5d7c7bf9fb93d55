#!/usr/bin/env bash
# The browser test: builds the web page, then plays it in Debian's Chromium,
# headless, from Node (tests/web). Needs the release build's game, whose
# verifier tells what the committed recordings must give.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
scripts/build-web.sh
# puppeteer-core drives the installed Chromium; it must never fetch one.
export PUPPETEER_SKIP_DOWNLOAD=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cmake --build build/release -j "${KX_JOBS:-3}" --target keldorax
node tests/web/page_test.js build/web/page build/release/game/keldorax build/web/test \
  tests/replays/menu.kxr tests/replays/game.kxr
