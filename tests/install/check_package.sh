#!/usr/bin/env bash
# Packs the build as a Debian package in a scratch folder and holds it to
# what the archive asks: the same files as an install, and nothing lintian
# has to say, pedantic and informational tags included (overrides carry
# their reasons in the package). Exits 77 (skipped) without dpkg-deb or
# lintian.
set -euo pipefail
build="$1"
expected="$2"
for tool in cpack dpkg-deb lintian; do
  if ! command -v "$tool" > /dev/null; then
    echo "no $tool: the package is not checked"
    exit 77
  fi
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "cpack made ${#debs[@]} packages" >&2; exit 1; }

packed="$(dpkg-deb --fsys-tarfile "${debs[0]}" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)"
if ! diff <(LC_ALL=C sort "$expected") <(echo "$packed"); then
  echo "the package's files differ from $expected (< expected, > packed)" >&2
  exit 1
fi

# Every tag line starts with its level (E, W, I, P, X, and O for a
# shown override), so anything of that form is a finding.
findings="$(lintian -EvIL +pedantic "${debs[0]}" 2> /dev/null | grep -E '^[EWIPXO]: ' || true)"
if [ -n "$findings" ]; then
  echo "$findings" >&2
  exit 1
fi
echo "$(basename "${debs[0]}"): $(echo "$packed" | wc -l) files, lintian has nothing to say"
