#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and compares the files it holds
# with the expected list; checks the desktop entry and the manual page too.
set -euo pipefail
build="$1"
expected="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr > /dev/null
actual="$(cd "$dest" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
if ! diff <(LC_ALL=C sort "$expected") <(echo "$actual"); then
  echo "installed files differ from $expected (< expected, > installed)" >&2
  exit 1
fi
if [ ! -x "$dest/usr/games/keldorax" ]; then
  echo "usr/games/keldorax is not executable" >&2
  exit 1
fi
desktop-file-validate "$dest/usr/share/applications/keldorax.desktop"
if command -v groff > /dev/null; then
  warnings="$(groff -man -Tutf8 -ww -z "$dest/usr/share/man/man6/keldorax.6" 2>&1)"
  if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    exit 1
  fi
fi
echo "$(echo "$actual" | wc -l) files installed as expected"
