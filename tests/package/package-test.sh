#!/usr/bin/env bash
# The game as a player gets it: installed with `cmake --install` into a temporary prefix, and
# built as Debian packages unpacked into a temporary root. From both, the program runs with no
# --resources (it finds the installed ones beside itself: a scene removed from the installed
# copy is missed), plays two levels headless, and its desktop entry, AppStream metadata and
# man page validate; the packages pass lintian with no error.
#   package-test.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/dropfort-package-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() { echo "package test: $*" >&2; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# Runs the installed program of ROOT/PREFIX and checks what it finds and plays.
check_program() {
  local program=$1 share=$2 data=$WORK/data-$RANDOM
  local out
  out=$("$program" --check-resources) || fail "$program --check-resources: $out"
  [[ $out == *"resources: no errors"* ]] || fail "$program --check-resources said: $out"
  "$program" --headless --autoplay --levels 2 --seed 5 --data-dir "$data" >"$WORK/levels.out" 2>"$WORK/levels.err" ||
    fail "two autoplay levels failed: $(tail -5 "$WORK/levels.err")"
  [[ $(grep -c '^level ' "$WORK/levels.out") -eq 2 ]] || fail "not two level lines: $(cat "$WORK/levels.out")"
  # The resources read are the installed ones, not the source tree's.
  mv "$share/Scenes/Game.scene.json" "$WORK/Game.scene.json"
  local status=0
  out=$("$program" --check-resources) || status=$?
  mv "$WORK/Game.scene.json" "$share/Scenes/Game.scene.json"
  [[ $status -eq 3 && $out == *"Scenes/Game.scene.json: the first scene is missing"* ]] ||
    fail "$program does not read $share (status $status): $out"
}

check_files() {
  local usr=$1
  desktop-file-validate "$usr/share/applications/org.dropfort.Dropfort.desktop" ||
    fail "desktop entry does not validate"
  appstreamcli validate --no-net "$usr/share/metainfo/org.dropfort.Dropfort.metainfo.xml" ||
    fail "AppStream metadata does not validate"
  for size in 16 32 48 64 128 256; do
    [[ -s $usr/share/icons/hicolor/${size}x${size}/apps/dropfort.png ]] || fail "no ${size}x${size} icon"
  done
  local page warnings
  for page in "$usr/share/man/man6/dropfort.6.gz"; do
    [[ -s $page ]] || fail "no man page $page"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man page $page: $warnings"
  done
}

echo "== cmake --install into a temporary prefix"
cmake --install "$BUILD" --prefix "$WORK/prefix" --component game >/dev/null
check_program "$WORK/prefix/games/dropfort" "$WORK/prefix/share/games/dropfort"
check_files "$WORK/prefix"

echo "== Debian packages"
(cd "$BUILD" && cpack -G DEB -B "$WORK/deb" >"$WORK/cpack.log") || fail "cpack: $(tail -20 "$WORK/cpack.log")"
shopt -s nullglob
game=("$WORK"/deb/dropfort_*.deb)
api=("$WORK"/deb/dropfort-games-api_*.deb)
[[ ${#game[@]} -eq 1 && ${#api[@]} -eq 1 ]] || fail "expected the two packages, got: $(ls "$WORK/deb")"
dpkg-deb -f "${game[0]}" Depends | grep -q 'libsdl2' || fail "no computed library dependencies"
lintian --allow-root --fail-on error "${game[0]}" "${api[0]}" || fail "lintian reports errors"

dpkg-deb -x "${game[0]}" "$WORK/root"
check_program "$WORK/root/usr/games/dropfort" "$WORK/root/usr/share/games/dropfort"
check_files "$WORK/root/usr"

dpkg-deb -x "${api[0]}" "$WORK/api"
unit=$WORK/api/usr/lib/systemd/system/dropfort-games-api.service
grep -q '^DynamicUser=yes' "$unit" || fail "the service does not run as a user of its own"
grep -q '^StateDirectory=dropfort-games-api' "$unit" || fail "the service keeps no /var/lib/dropfort-games-api"
grep -q -- '--host ${HOST}' "$unit" && grep -q '^Environment=HOST=127.0.0.1 ' "$unit" || fail "the service is not on loopback"
if command -v systemd-analyze >/dev/null; then
  # The unit's own settings; its program and man page are those of an installed package.
  bad=$(systemd-analyze verify "$unit" 2>&1 | grep -E 'Unknown|Invalid|Failed to parse|bad-setting' || true)
  [[ -z $bad ]] || fail "the service unit: $bad"
fi
"$WORK/api/usr/bin/dropfort-games-api" --help >/dev/null || fail "the unpacked games API does not run"
echo "package test: passed"
