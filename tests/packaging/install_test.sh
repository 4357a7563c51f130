#!/usr/bin/env bash
# The real installation from a build tree into a temporary prefix: the versioned layout the
# updater switches between, the links through `current`, the desktop entry and the AppStream
# metainfo as Debian's validators judge them, the icon in every size under the name the window
# asks for, and the installed programs running without a display.
#
#     install_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
set -euo pipefail

build=$1 source=$2 version=$3 app_id=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_link() {  # path, target
    [ -L "$1" ] || fail "$1 is not a symbolic link"
    [ "$(readlink "$1")" = "$2" ] || fail "$1 points at $(readlink "$1"), not $2"
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

# The versioned layout (host/update/versioned_install.hpp).
program=$prefix/lib/drelko/versions/$version/drelko
[ -f "$program" ] && [ -x "$program" ] || fail "no executable $program"
expect_link "$prefix/lib/drelko/current" "versions/$version"
expect_link "$prefix/bin/drelko" "../lib/drelko/current/drelko"
[ "$(readlink -f "$prefix/bin/drelko")" = "$(readlink -f "$program")" ] ||
    fail "bin/drelko does not resolve to the installed version"
[ -x "$prefix/bin/drelko-cli" ] || fail "no bin/drelko-cli"
# The version folder holds the program alone: its resources are compiled in.
[ "$(ls -A "$prefix/lib/drelko/versions/$version")" = "drelko" ] ||
    fail "the version folder holds more than the program: $(ls -A "$prefix/lib/drelko/versions/$version")"

# Installed programs run with no display; --help needs none.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/drelko" --help) || fail "bin/drelko --help failed"
grep -q '^usage: drelko' <<<"$help" || fail "bin/drelko --help printed: $help"
# drelko-cli reads a manifest through the updater's own code.
check=$("$prefix/bin/drelko-cli" update check "$source/portal/sample-data/updates/drelko/linux.json" \
    --version "$version" --platform linux-x86_64) || fail "drelko-cli update check failed"
[ "$check" = "current" ] || fail "drelko-cli update check said: $check"

# The desktop entry: named by the application id, Exec the installed program, the icon the one
# the window sets (host/app/main.cpp).
desktop=$prefix/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
grep -qx "Exec=$prefix/bin/drelko" "$desktop" || fail "Exec is not $prefix/bin/drelko: $(grep ^Exec= "$desktop")"
window_icon=$(sed -n 's/.*set_default_icon_name("\([^"]*\)").*/\1/p' "$source/host/app/main.cpp")
[ -n "$window_icon" ] || fail "no set_default_icon_name in host/app/main.cpp"
grep -qx "Icon=$window_icon" "$desktop" || fail "the desktop entry's icon is not \"$window_icon\""
grep -qx 'Categories=Game;CardGame;' "$desktop" || fail "the categories are not Game;CardGame;"

# The metainfo, on its own and with the tree around it (the launchable's desktop entry must be
# there); --pedantic --strict makes every remark, down to the pedantic ones, a failure.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "no $metainfo"
appstreamcli validate --no-net --pedantic --strict "$metainfo" || fail "appstreamcli validate refused $metainfo"
appstreamcli validate-tree --no-net --pedantic --strict "$prefix" || fail "appstreamcli validate-tree refused $prefix"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "no launchable $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<icon type=\"stock\">$window_icon</icon>" "$metainfo" || fail "the metainfo's icon is not $window_icon"

# Each PNG is the size its folder says (the width and height of the PNG header).
for n in 16 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${n}x${n}/apps/$window_icon.png
    [ -f "$png" ] || fail "no $png"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4)) h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "$png is ${w}x${h}"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$window_icon.svg" ] || fail "no scalable icon"

# Installed again over a copy that updated itself to another version: `current` is this
# version's again, and the other version's folder is left alone.
mkdir -p "$prefix/lib/drelko/versions/99.0.0"
ln -sfn versions/99.0.0 "$prefix/lib/drelko/current"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "the second cmake --install"
expect_link "$prefix/lib/drelko/current" "versions/$version"
[ -d "$prefix/lib/drelko/versions/99.0.0" ] || fail "the other version's folder was removed"

# Staged as a package is (DESTDIR, prefix /usr): relative links, Exec naming the final place.
DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install with DESTDIR"
expect_link "$tmp/stage/usr/lib/drelko/current" "versions/$version"
expect_link "$tmp/stage/usr/bin/drelko" "../lib/drelko/current/drelko"
[ -x "$tmp/stage/usr/bin/drelko" ] || fail "the staged bin/drelko does not resolve"
grep -qx 'Exec=/usr/bin/drelko' "$tmp/stage/usr/share/applications/$app_id.desktop" || fail "the staged Exec is not /usr/bin/drelko"

# A prefix with a space is quoted in Exec, as desktop entries require.
spaced="$tmp/with space"
cmake --install "$build" --prefix "$spaced" >/dev/null || fail "cmake --install into a path with a space"
grep -qx "Exec=\"$spaced/bin/drelko\"" "$spaced/share/applications/$app_id.desktop" || fail "Exec is not quoted"
desktop-file-validate "$spaced/share/applications/$app_id.desktop" || fail "the quoted entry is refused"

# A relative prefix is refused: the desktop entry could not name the program by it.
if (cd "$tmp" && cmake --install "$build" --prefix relative/prefix >/dev/null 2>&1); then
    fail "a relative prefix was taken"
fi

echo "install: layout, links, desktop entry, metainfo and icons as expected"
