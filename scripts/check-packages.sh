#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Builds the Debian packages of a configured and built folder and checks what they ship:
#   scripts/check-packages.sh BUILD_DIR
# lintian (no error, no warning), desktop-file-validate, appstreamcli (offline: the
# screenshots and the homepage are checked against the tree instead), mandoc -Tlint, and
# that the application ID, the version and the udev rule are where they belong. The
# packages stay in BUILD_DIR. Exits non-zero at the first failed check.
set -eu

if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
  echo "usage: check-packages.sh BUILD_DIR (a configured build folder)" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)

fail() {
  echo "check-packages: $*" >&2
  exit 1
}

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; fail "cpack failed"; }
program=$(ls "$build"/quillaro_*.deb)
uinput=$(ls "$build"/quillaro-uinput_*.deb)
echo "packages: $(basename "$program") $(basename "$uinput")"

status=0
lintian --fail-on error,warning --display-info --pedantic "$program" "$uinput" \
  >"$build/lintian.log" 2>&1 || status=$?
# Lintian's own notice about root is no finding.
grep -v '^running with root privileges is not recommended!$' "$build/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
echo "lintian: no errors, no warnings (override: $(grep -v '^#' \
  "$source_dir/packaging/debian/quillaro-uinput.lintian-overrides" | cut -d' ' -f2))"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$program" "$root/program"
dpkg-deb -x "$uinput" "$root/uinput"
tree="$root/program"

# The application ID names the metainfo, the desktop file and the icon, and is inside each.
metainfo=$(ls "$tree"/usr/share/metainfo/*.metainfo.xml)
id=$(basename "$metainfo" .metainfo.xml)
grep -q "<id>$id</id>" "$metainfo" || fail "$metainfo does not carry the ID $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo does not launch $id.desktop"
desktop="$tree/usr/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no desktop file $id.desktop"
for file in "$desktop" "$tree"/usr/share/doc/quillaro/examples/*.desktop; do
  grep -qx "Icon=$id" "$file" || fail "$(basename "$file"): Icon is not $id"
done
[ -f "$tree/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no icon $id.svg"
desktop-file-validate "$desktop" "$tree"/usr/share/doc/quillaro/examples/*.desktop ||
  fail "desktop-file-validate found problems"
echo "desktop-file-validate: clean ($id.desktop and the autostart example)"

appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli found problems"
# Offline, the screenshots are checked against the files they are published from.
for shot in $(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$source_dir/docs/screenshots/$shot" ] || fail "$metainfo names docs/screenshots/$shot"
done
echo "appstreamcli: valid (screenshots in docs/screenshots)"

for page in "$tree"/usr/share/man/man*/*; do
  case "$page" in *.gz) ;; *) fail "$page is not compressed" ;; esac
  mandoc -Tlint "$page" || fail "mandoc -Tlint found problems in $(basename "$page")"
done
echo "mandoc -Tlint: clean"

# One version everywhere: the package, the program and the man page.
version=$(dpkg-deb -f "$program" Version)
said=$("$tree/usr/bin/quillaro" --version)
[ "$said" = "Quillaro Version $version" ] || fail "the program says '$said', the package $version"
gzip -dc "$tree/usr/share/man/man1/quillaro.1.gz" | grep -m1 "^\.TH " | grep -q "\"Quillaro $version\"" ||
  fail "the man page is not of version $version"
echo "version: $version in the package, the program and the man page"

# The udev rule comes only with quillaro-uinput.
find "$tree" -name '*.rules' | grep -q . && fail "quillaro ships a udev rule"
[ -f "$root/uinput/lib/udev/rules.d/70-quillaro-uinput.rules" ] ||
  [ -f "$root/uinput/usr/lib/udev/rules.d/70-quillaro-uinput.rules" ] ||
  fail "quillaro-uinput ships no udev rule"
echo "udev rule: in quillaro-uinput only"

# Installing the rule applies it at once, and removing the package takes the access back.
control="$root/uinput-control"
dpkg-deb -e "$uinput" "$control"
for script in postinst postrm; do
  [ -x "$control/$script" ] || fail "quillaro-uinput has no $script"
  grep -q "udevadm trigger .*--sysname-match=uinput" "$control/$script" ||
    fail "the $script of quillaro-uinput does not apply the rules to /dev/uinput"
done
echo "maintainer scripts: postinst and postrm apply the rules to /dev/uinput"
