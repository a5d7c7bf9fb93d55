#!/usr/bin/env bash
# Installs the build, stripped as the package strips it, into a scratch
# DESTDIR and compares the files it holds with the expected list; then checks
# what desktops, man, dpkg and software centres read from it.
set -euo pipefail
build="$1"
expected="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

DESTDIR="$dest" cmake --install "$build" --prefix /usr --strip > /dev/null
actual="$(cd "$dest" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
if ! diff <(LC_ALL=C sort "$expected") <(echo "$actual"); then
  fail "installed files differ from $expected (< expected, > installed)"
fi

# The game on the PATH; the verifier only where the game looks for it.
programs="usr/games/keldorax usr/lib/games/keldorax/keldorax-verify"
for p in $programs; do
  [ -x "$dest/$p" ] || fail "$p is not executable"
done
others="$(cd "$dest" && find . -type f -perm /111 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"
[ "$others" = "$programs " ] || fail "executable files: $others(only $programs should be)"
if command -v readelf > /dev/null; then
  for p in $programs; do
    sections="$(readelf -SW "$dest/$p")"
    for s in .symtab .comment .debug_info; do
      if grep -qF " $s " <<< "$sections"; then fail "$p keeps its $s section"; fi
    done
  done
fi

version="$("$dest/usr/games/keldorax" --version)"
version="${version#keldorax }"

# gzip -n: no file name (flag bit 3) and no time stamp (bytes 4 to 7), so a
# rebuild packs the same bytes.
for gz in usr/share/doc/keldorax/changelog.gz usr/share/man/man6/keldorax.6.gz; do
  header="$(od -An -tx1 -N8 "$dest/$gz" | tr -d ' \n')"
  [ "${header:0:4}" = 1f8b ] || fail "$gz is not gzipped"
  (( (0x${header:6:2} & 0x08) == 0 )) || fail "$gz keeps a file name"
  [ "${header:8:8}" = 00000000 ] || fail "$gz keeps a time stamp"
done

if command -v dpkg-parsechangelog > /dev/null; then
  newest="$(zcat "$dest/usr/share/doc/keldorax/changelog.gz" | dpkg-parsechangelog -l- -SVersion)"
  [ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, the game is $version"
fi

desktop="$dest/usr/share/applications/io.github.keldorax.keldorax.desktop"
desktop-file-validate "$desktop"
grep -qx 'Exec=keldorax' "$desktop" || fail "the desktop entry does not start keldorax"

if command -v groff > /dev/null; then
  warnings="$(zcat "$dest/usr/share/man/man6/keldorax.6.gz" | groff -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "$warnings"
fi

metainfo="$dest/usr/share/metainfo/io.github.keldorax.keldorax.metainfo.xml"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the AppStream data has no release $version"
launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
[ -f "$dest/usr/share/applications/$launchable" ] || fail "AppStream launches $launchable, not installed"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --pedantic --no-net --no-color "$metainfo" > /dev/null ||
    fail "$(appstreamcli validate --pedantic --no-net --no-color "$metainfo")"
fi

# A software centre fetches the screenshots: each must be a file of this
# source tree, under the raw address of the repository the homepage names.
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
homepage="$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")"
raw="https://raw.githubusercontent.com/${homepage#https://github.com/}/main/"
while read -r image; do
  [ -n "$image" ] || continue
  [[ "$image" == "$raw"* ]] || fail "the screenshot $image is not under $raw"
  [ -f "$source_dir/${image#"$raw"}" ] || fail "the screenshot $image: no ${image#"$raw"} here"
done <<< "$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")"

# Release notes are read by players in a software centre: no build tools,
# package checks or file-system variables in them.
notes="$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo")"
for jargon in cpack cmake lintian DESTDIR XDG_ keldorax-verify AppStream hardening; do
  if grep -qiF -- "$jargon" <<< "$notes"; then fail "the release notes speak of $jargon"; fi
done

echo "$(echo "$actual" | wc -l) files installed as expected"
