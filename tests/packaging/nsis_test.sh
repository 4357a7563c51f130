#!/usr/bin/env bash
# The Windows installer script compiled by Debian's makensis against a stand-in program folder,
# with every warning an error; the passive switch it parses is the one the game's updater passes;
# and the application manifest is well-formed and asks for what the program needs.
#
#     nsis_test.sh SOURCE_DIR VERSION
set -euo pipefail

source=$1 version=$2
script=$source/packaging/windows/drelko.nsi
manifest=$source/packaging/windows/drelko.exe.manifest
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A program folder shaped like the gathered Windows build: the program and its DLLs in bin, the
# toolkit's data under lib and share.
tree=$tmp/drelko
mkdir -p "$tree/bin" "$tree/share/glib-2.0/schemas" "$tree/lib/gio/modules"
printf 'MZ stand-in for drelko.exe' >"$tree/bin/drelko.exe"
printf 'MZ stand-in' >"$tree/bin/libgtk-4-1.dll"
printf 'MZ stand-in' >"$tree/lib/gio/modules/libgioopenssl.dll"
printf 'stand-in' >"$tree/share/glib-2.0/schemas/gschemas.compiled"

out=$tmp/drelko-$version-windows-x86_64-setup.exe
makensis -WX -V2 -DVERSION="$version" -DSOURCE_DIR="$tree" -DOUTFILE="$out" "$script" ||
    fail "makensis refused $script"
[ -s "$out" ] || fail "no installer written"
[ "$(head -c 2 "$out")" = "MZ" ] || fail "the installer is not a Windows executable"
grep -qa 'NullsoftInst' "$out" || fail "the installer carries no NSIS data"

# The script refuses to compile without the version or the program's folder.
if makensis -V1 -DSOURCE_DIR="$tree" -DOUTFILE="$tmp/no-version.exe" "$script" >/dev/null 2>&1; then
    fail "compiled without VERSION"
fi
if makensis -V1 -DVERSION="$version" -DOUTFILE="$tmp/no-source.exe" "$script" >/dev/null 2>&1; then
    fail "compiled without SOURCE_DIR"
fi

# The passive switch is the updater's (host/update/handover.hpp).
updater_switch=$(sed -n 's/.*kInstallerPassiveSwitch = "\([^"]*\)".*/\1/p' "$source/host/update/handover.hpp")
[ -n "$updater_switch" ] || fail "no kInstallerPassiveSwitch in host/update/handover.hpp"
grep -qx "!define PASSIVE_SWITCH \"$updater_switch\"" "$script" ||
    fail "the script's passive switch is not the updater's \"$updater_switch\""
grep -qF '${GetOptions} $R0 "${PASSIVE_SWITCH}"' "$script" || fail "the script does not parse the passive switch"
# Per-user: no elevation, so that the updater's passive run asks nothing.
grep -qx 'RequestExecutionLevel user' "$script" || fail "the installer asks for more than the user's rights"

# The application manifest.
xmllint --noout "$manifest" || fail "the manifest is not well-formed XML"
value() {  # element local name → its text
    xmllint --xpath "string(//*[local-name()='$1'])" "$manifest"
}
[ "$(value dpiAwareness)" = "PerMonitorV2, PerMonitor" ] || fail "dpiAwareness is \"$(value dpiAwareness)\""
[ "$(value activeCodePage)" = "UTF-8" ] || fail "activeCodePage is \"$(value activeCodePage)\""
os=$(xmllint --xpath "string(//*[local-name()='supportedOS']/@Id)" "$manifest")
[ "$os" = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" ] || fail "supportedOS is \"$os\", not Windows 10/11"
assembly=$(xmllint --xpath "string(//*[local-name()='assemblyIdentity']/@version)" "$manifest")
[ "$assembly" = "$version.0" ] || fail "the manifest's version is $assembly, the build's $version"

echo "nsis: installer compiled ($(stat -c %s "$out") bytes), switch and manifest as expected"
