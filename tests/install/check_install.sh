#!/usr/bin/env bash
# `make install` into a scratch prefix: the game, its assets, the icon and a desktop entry land
# in the XDG places, the entry starts the installed program, and that program plays a level
# from its installed assets wherever it is started from.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "install: $*" >&2; exit 1; }
[ -x "$prefix/bin/brenvik" ] || fail "no bin/brenvik"
[ -f "$prefix/share/brenvik/assets/catalogue.json" ] || fail "no assets"
[ -f "$prefix/share/brenvik/assets/dictionary/a.txt" ] || fail "no dictionary"
[ -f "$prefix/share/icons/hicolor/256x256/apps/brenvik.png" ] || fail "no icon"
entry="$prefix/share/applications/brenvik.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/brenvik" "$entry" || fail "the entry does not start the installed program"
grep -qx "Icon=brenvik" "$entry" || fail "the entry does not name the icon"
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$entry"; fi

cd /
state="$(printf 'tick 1.05\nplay\ntick 0.45\nstate\n' | SDL_VIDEODRIVER=dummy "$prefix/bin/brenvik" --headless \
          --data-dir "$prefix/data" --script -)"
case "$state" in
  *'"level":{"id":'*) ;;
  *) fail "the installed game did not start a level: $state" ;;
esac
echo "install: ok"
