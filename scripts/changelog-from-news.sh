#!/usr/bin/env bash
# NEWS is the one list of releases; the package's changelog and the AppStream
# releases are made from it at build time, so they cannot drift apart.
#
#   changelog-from-news.sh debian NEWS OUT.gz "Name <address>"
#       a Debian changelog, gzipped without name or time stamp, so the same
#       NEWS gives the same bytes
#   changelog-from-news.sh appstream NEWS TEMPLATE OUT
#       TEMPLATE with its @RELEASES@ line replaced by <release> elements
#
# NEWS: a heading "KELDORAX 1.2.3 (YYYY-MM-DD)" underlined with "=", then
# items starting with "- ", continued on lines indented by two blanks.
set -euo pipefail
export LC_ALL=C

# Prints one record per line: "R version date", "I text" (a new item) or
# "C text" (continuing the item before).
parse() {
  awk '
    /^KELDORAX [0-9]+\.[0-9]+\.[0-9]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/ {
      gsub(/[()]/, "", $3); print "R " $2 " " $3; next
    }
    /^=+$/ || /^$/ { next }
    /^- / { print "I " substr($0, 3); next }
    /^  [^ ]/ { print "C " substr($0, 3); next }
    { printf "NEWS line %d is neither a heading nor an item: %s\n", NR, $0 > "/dev/stderr"; exit 1 }
  ' "$1"
}

debian() {
  local news="$1" out="$2" maintainer="$3" kind rest version date open=0 records
  records="$(parse "$news")"
  {
    while read -r kind rest; do
      case "$kind" in
        R)
          if [ "$open" -eq 1 ]; then
            printf '\n -- %s  %s\n\n' "$maintainer" "$(date -u -R -d "$date")"
          fi
          read -r version date <<< "$rest"
          printf 'keldorax (%s) unstable; urgency=medium\n\n' "$version"
          open=1
          ;;
        I) printf '  * %s\n' "$rest" ;;
        C) printf '    %s\n' "$rest" ;;
      esac
    done <<< "$records"
    if [ "$open" -eq 1 ]; then printf '\n -- %s  %s\n' "$maintainer" "$(date -u -R -d "$date")"; fi
  } | gzip -9n > "$out.tmp"
  mv "$out.tmp" "$out"
}

# Text for XML, and without the backticks that mark commands in NEWS.
xml_text() {
  sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/`//g' <<< "$1"
}

appstream_releases() {
  local kind rest version date item="" open=0 records
  records="$(parse "$1")"
  flush() {
    if [ -n "$item" ]; then printf '          <li>%s</li>\n' "$(xml_text "$item")"; fi
    item=""
  }
  while read -r kind rest; do
    case "$kind" in
      R)
        flush
        if [ "$open" -eq 1 ]; then printf '        </ul>\n      </description>\n    </release>\n'; fi
        read -r version date <<< "$rest"
        printf '    <release version="%s" date="%s">\n      <description>\n        <ul>\n' \
          "$version" "$date"
        open=1
        ;;
      I) flush; item="$rest" ;;
      C) item="$item $rest" ;;
    esac
  done <<< "$records"
  flush
  if [ "$open" -eq 1 ]; then printf '        </ul>\n      </description>\n    </release>\n'; fi
}

appstream() {
  local news="$1" template="$2" out="$3" releases
  releases="$(appstream_releases "$news")"
  awk -v releases="$releases" '$1 == "@RELEASES@" { print releases; next } { print }' \
    "$template" > "$out.tmp"
  mv "$out.tmp" "$out"
}

if [ $# -ne 4 ] || { [ "$1" != debian ] && [ "$1" != appstream ]; }; then
  echo "usage: $0 debian NEWS OUT.gz MAINTAINER | appstream NEWS TEMPLATE OUT" >&2
  exit 2
fi
"$@"
