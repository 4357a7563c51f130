#!/usr/bin/env bash
# The Linux update package as `make package` makes it (packaging/linux/update-archive.cmake),
# checked by the updater's own code: unsigned without a key; with a throwaway minisign key, a
# signature drelko-cli verifies, a manifest it reads as an offer, and refusals for a changed
# package or another key. Then the whole round: a copy installed in the versioned layout takes
# the package from a real drelko-portal and switches `current` to it.
#
#     update_archive_test.sh BUILD_DIR SOURCE_DIR VERSION PORTAL_PROGRAM
set -euo pipefail

build=$1 source=$2 version=$3 portal=$4
script=$source/packaging/linux/update-archive.cmake
tmp=$(mktemp -d)
portal_pid=
cleanup() {
    if [ -n "$portal_pid" ]; then kill "$portal_pid" 2>/dev/null || true; wait "$portal_pid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The release on offer is one patch newer than the build, so that the installed copy takes it.
IFS=. read -r major minor patch <<<"${version%%[-+]*}"
next="$major.$minor.$((patch + 1))"
name="drelko-$next-linux-x86_64.tar.gz"

# The installed copy that will update itself, and its drelko-cli.
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
cli=$prefix/bin/drelko-cli

# Without a key: the archive only, and a word saying so.
unset DRELKO_SIGNING_KEY DRELKO_RELEASE_URL DRELKO_RELEASE_NOTES
out=$(cmake -DBUILD_DIR="$build" -DOUTPUT_DIR="$tmp/unsigned" -DVERSION="$next" \
    -DDEFAULT_URL_BASE=https://portal.invalid/updates/drelko/ -P "$script") || fail "the unsigned run"
[ -f "$tmp/unsigned/$name" ] || fail "no unsigned archive"
[ ! -e "$tmp/unsigned/$name.minisig" ] && [ ! -e "$tmp/unsigned/linux.json" ] ||
    fail "a signature or manifest was made without a key"
grep -q 'DRELKO_SIGNING_KEY is not set' <<<"$out" || fail "the unsigned run did not say so: $out"
# The package holds the program alone, at its top, executable.
[ "$(tar -tzf "$tmp/unsigned/$name")" = "drelko" ] || fail "the archive lists: $(tar -tzf "$tmp/unsigned/$name")"
tar -tvzf "$tmp/unsigned/$name" | grep -q '^-rwx' || fail "drelko is not executable in the archive"

# A throwaway key pair, without a password.
minisign -G -W -p "$tmp/test.pub" -s "$tmp/test.key" >/dev/null || fail "minisign -G"
minisign -G -W -p "$tmp/other.pub" -s "$tmp/other.key" >/dev/null || fail "minisign -G (second key)"

# A key inside the repository is refused (here a stand-in repository around it).
mkdir -p "$tmp/repository/keys"
cp "$tmp/test.key" "$tmp/repository/keys/drelko-update.key"
if DRELKO_SIGNING_KEY=$tmp/repository/keys/drelko-update.key cmake -DBUILD_DIR="$build" \
    -DOUTPUT_DIR="$tmp/refused" -DSOURCE_DIR="$tmp/repository" \
    -DDEFAULT_URL_BASE=https://portal.invalid/updates/drelko/ -P "$script" >"$tmp/refused.log" 2>&1; then
    fail "a key inside the repository was used"
fi
tr -s ' \n' ' ' <"$tmp/refused.log" | grep -q 'is inside the repository' || fail "the refusal said: $(cat "$tmp/refused.log")"
[ ! -e "$tmp/refused" ] || fail "something was made with a refused key"

# A real portal on a free port serves the manifest and the package from its data folder.
data=$tmp/portal
mkdir -p "$data/updates/drelko"
"$portal" --data "$data" --listen 127.0.0.1:0 >"$tmp/portal.out" 2>"$tmp/portal.err" &
portal_pid=$!
base=
for _ in $(seq 100); do
    base=$(sed -n 's/^listening on \(http:[^ ]*\)$/\1/p' "$tmp/portal.out")
    [ -n "$base" ] && break
    kill -0 "$portal_pid" 2>/dev/null || { cat "$tmp/portal.err" >&2; fail "the portal did not start"; }
    sleep 0.1
done
[ -n "$base" ] || fail "the portal never said where it listens"
base=${base%/}

# Signed, with the release's address and notes from the environment.
DRELKO_SIGNING_KEY=$tmp/test.key DRELKO_RELEASE_URL="$base/updates/drelko/" \
DRELKO_RELEASE_NOTES='Faster deals, and "quotes" kept' \
    cmake -DBUILD_DIR="$build" -DOUTPUT_DIR="$data/updates/drelko" -DVERSION="$next" \
    -DSOURCE_DIR="$source" -DDEFAULT_URL_BASE=https://portal.invalid/updates/drelko/ -P "$script" >/dev/null || fail "the signed run"
package=$data/updates/drelko/$name
[ -f "$package.minisig" ] && [ -f "$data/updates/drelko/linux.json" ] || fail "no signature or manifest"

verdict=$("$cli" update verify "$package" "$package.minisig" "$tmp/test.pub") || fail "verify refused: $verdict"
[ "$verdict" = "verified: drelko $next linux-x86_64" ] || fail "verify said: $verdict"

# The manifest is what the updater reads: an offer of the new version to the running one, and
# its signature is the Base64 of the signature file.
offer=$("$cli" update check "$data/updates/drelko/linux.json" --version "$version" --platform linux-x86_64) ||
    fail "update check failed: $offer"
[ "$offer" = "update $next" ] || fail "update check said: $offer"
current=$("$cli" update check "$data/updates/drelko/linux.json" --version "$next" --platform linux-x86_64)
[ "$current" = "current" ] || fail "the release itself is not current: $current"
grep -q "\"url\" : \"$base/updates/drelko/$name\"" "$data/updates/drelko/linux.json" || fail "the manifest's url"
grep -q "\"signature\" : \"$(base64 -w0 "$package.minisig")\"" "$data/updates/drelko/linux.json" ||
    fail "the manifest's signature is not the signature file's Base64"
grep -qF '"notes" : "Faster deals, and \"quotes\" kept"' "$data/updates/drelko/linux.json" || fail "the notes"

# Refusals: a package changed by one byte, and a signature checked against another key.
cp "$package" "$tmp/changed.tar.gz"
printf '\x00' | dd of="$tmp/changed.tar.gz" bs=1 seek=100 conv=notrunc status=none
set +e
"$cli" update verify "$tmp/changed.tar.gz" "$package.minisig" "$tmp/test.pub" >"$tmp/changed.out"
changed=$?
"$cli" update verify "$package" "$package.minisig" "$tmp/other.pub" >"$tmp/other.out"
other=$?
set -e
[ "$changed" = 1 ] && grep -q '^refused: ' "$tmp/changed.out" || fail "a changed package was not refused ($changed)"
[ "$other" = 1 ] && grep -q '^refused: ' "$tmp/other.out" || fail "another key's check was not refused ($other)"

# The round: the installed copy takes the release from the portal and switches to it.
installed=$(DRELKO_DATA_DIR=$tmp/data "$cli" update install "$base/updates/drelko/linux.json" \
    --program "$prefix/bin/drelko" --pubkey "$tmp/test.pub") || fail "update install: $installed"
grep -q "^installed $next" <<<"$installed" || fail "update install said: $installed"
[ "$(readlink "$prefix/lib/drelko/current")" = "versions/$next" ] || fail "current is $(readlink "$prefix/lib/drelko/current")"
[ -x "$prefix/lib/drelko/versions/$version/drelko" ] || fail "the old version is gone"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/drelko" --help) || fail "the new version does not run"
grep -q '^usage: drelko' <<<"$help" || fail "the new version's --help printed: $help"

echo "update archive: unsigned and signed, verified, offered and installed as $next"
