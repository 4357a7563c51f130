#!/usr/bin/env bash
# The Debian package as `make package` makes it (CPack's DEB generator with dpkg-shlibdeps),
# here from the given build tree: its control fields, the run-time dependencies found in the
# binaries plus the TLS module declared by hand, and its files in the versioned layout under
# /usr with the desktop entry naming /usr/bin/drelko. The package is read, never installed.
#
#     deb_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail

build=$1 version=$2 app_id=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$tmp/out/drelko_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$tmp/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = drelko ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
depends=$(field Depends)
# Found by dpkg-shlibdeps in the program and drelko-cli, and the one declared by hand.
for needed in glib-networking libgtk-4-1 libgtkmm-4.0-0 libsodium23 libsoup-3.0-0 libsqlite3-0 \
              libsdl2-2.0-0 libarchive13 libc6; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root/usr
[ -x "$root/lib/drelko/versions/$version/drelko" ] || fail "no program in the version folder"
[ "$(readlink "$root/lib/drelko/current")" = "versions/$version" ] || fail "current is $(readlink "$root/lib/drelko/current")"
[ "$(readlink "$root/bin/drelko")" = "../lib/drelko/current/drelko" ] || fail "bin/drelko is $(readlink "$root/bin/drelko")"
[ -x "$root/bin/drelko-cli" ] || fail "no drelko-cli"
grep -qx 'Exec=/usr/bin/drelko' "$root/share/applications/$app_id.desktop" || fail "Exec is not /usr/bin/drelko"
[ -f "$root/share/metainfo/$app_id.metainfo.xml" ] || fail "no metainfo"
[ -f "$root/share/icons/hicolor/48x48/apps/drelko.png" ] || fail "no 48x48 icon"
# CPack strips what it packs: no debugging sections are shipped.
if readelf -S "$root/lib/drelko/versions/$version/drelko" | grep -q '\.debug_info'; then
    fail "the packaged program is not stripped"
fi
env -u DISPLAY -u WAYLAND_DISPLAY "$root/lib/drelko/versions/$version/drelko" --help | grep -q '^usage: drelko' ||
    fail "the packaged program does not run"

echo "deb: $(basename "$deb"), $(stat -c %s "$deb") bytes, dependencies and layout as expected"
