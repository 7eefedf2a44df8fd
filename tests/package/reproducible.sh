#!/usr/bin/env bash
# Builds the Debian packages twice with scripts/package, from two copies of the source tree in
# folders whose paths differ in length and whose files are dated differently (one copy before the
# release, one now): one built inside its tree, one beside its tree and by way of a symbolic link.
# Checks that each package (kelpo and kelpo-data) comes out the same bytes both times and that
# the programs name neither folder nor the tree they were copied from. On a difference it says
# which members of the package differ: diffoscope's report where diffoscope is installed, else the files whose contents or
# entries in the archive differ.
#
#   bash reproducible.sh
#
# The copies are of the working tree as git sees it (committed, changed and new files; not what
# .gitignore leaves out), or of the whole tree but build/ where it is no git checkout. KEEP=1 keeps
# the scratch directory (named at the end). Run by ctest (label package) where the packaging tools
# are installed; it takes two builds of the package, a minute or two.
set -u

SRC=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
    echo "reproducible: FAIL: $*" >&2
    exit 1
}
for tool in dpkg-deb ar tar cmp strings; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-reproducible.XXXXXX") || fail "cannot make a scratch directory"
cleanup() {
    if [ -n "${KEEP:-}" ]; then echo "reproducible: kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# ---- Two copies of the source tree. -------------------------------------------------------------
copy_tree() {
    mkdir -p "$1"
    if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # A file deleted but not yet committed is still listed: tar passes over it.
        (cd "$SRC" && git ls-files -z --cached --others --exclude-standard |
            tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$1"
    else
        tar -C "$SRC" --exclude=./build -cf - . | tar -xf - -C "$1"
    fi
}
A=$WORK/a/kelpo
B=$WORK/a-folder-with-a-longer-name/kelpo
copy_tree "$A" || fail "cannot copy the source tree to $A"
copy_tree "$B" || fail "cannot copy the source tree to $B"
[ -x "$A/scripts/package" ] || fail "the copy in $A has no scripts/package"
# Checkouts date their files when they were made: one copy older than the release, one new.
find "$A" -exec touch -h -d 2000-01-01T00:00:00Z {} +
find "$B" -exec touch -h {} +

# ---- Two builds. --------------------------------------------------------------------------------
# The first in its default build directory inside the tree, the second in one beside the tree.
# Each prints its two packages' paths on its last two lines.
build() {
    "$1/scripts/package" --out "$WORK/out-$2" "${@:3}" >"$WORK/build-$2.log" 2>&1 ||
        { tail -40 "$WORK/build-$2.log" >&2; fail "scripts/package failed in $1"; }
    tail -2 "$WORK/build-$2.log"
}
DEBS_A=($(build "$A" a)) || exit 1
# The second also by way of a symbolic link, as a home folder often is.
ln -s "$(dirname "$B")" "$WORK/link" || fail "cannot make a symbolic link in $WORK"
DEBS_B=($(build "$WORK/link/kelpo" b --build-dir "$WORK/link/build-b")) || exit 1
[ ${#DEBS_A[@]} -eq 2 ] && [ ${#DEBS_B[@]} -eq 2 ] || fail "scripts/package named not two packages: ${DEBS_A[*]}; ${DEBS_B[*]}"
for i in 0 1; do
    [ -f "${DEBS_A[$i]}" ] && [ -f "${DEBS_B[$i]}" ] || fail "scripts/package named no package: ${DEBS_A[$i]}, ${DEBS_B[$i]}"
    [ "$(basename "${DEBS_A[$i]}")" = "$(basename "${DEBS_B[$i]}")" ] ||
        fail "the packages are named $(basename "${DEBS_A[$i]}") and $(basename "${DEBS_B[$i]}")"
done

# ---- The same bytes (what differs is listed here, the verdict given below). --------------------
differ=
compare() {
    local deb_a=$1 deb_b=$2 side deb member name
    cmp -s "$deb_a" "$deb_b" && return 0
    echo "reproducible: the packages $(basename "$deb_a") built in $A and in $B differ" >&2
    if command -v diffoscope >/dev/null 2>&1; then
        diffoscope --text - "$deb_a" "$deb_b" | head -300 >&2
    else
        # Each member of the ar archive; inside the two tar members, the files whose contents
        # differ and the entries (modes, owners, times, order) that differ.
        rm -rf "$WORK"/ar-[ab] "$WORK"/tar-[ab]
        for side in a b; do
            mkdir -p "$WORK/ar-$side"
            deb=$deb_a
            [ $side = b ] && deb=$deb_b
            (cd "$WORK/ar-$side" && ar x "$deb")
            for member in "$WORK/ar-$side"/*.tar.*; do
                name=$(basename "$member")
                mkdir -p "$WORK/tar-$side/$name"
                tar -xf "$member" -C "$WORK/tar-$side/$name"
                tar -tvf "$member" >"$WORK/ar-$side/$name.list"
            done
        done
        diff <(ar tv "$deb_a") <(ar tv "$deb_b") >&2
        for member in $(ar t "$deb_a"); do
            cmp -s "$WORK/ar-a/$member" "$WORK/ar-b/$member" && continue
            echo "reproducible: member $member differs" >&2
            [ -d "$WORK/tar-a/$member" ] || continue
            diff -rq "$WORK/tar-a/$member" "$WORK/tar-b/$member" | sed "s|$WORK/tar-[ab]/||g" >&2
            diff "$WORK/ar-a/$member.list" "$WORK/ar-b/$member.list" >&2
        done
    fi
    return 1
}
for i in 0 1; do
    compare "${DEBS_A[$i]}" "${DEBS_B[$i]}" || differ="$differ $(basename "${DEBS_A[$i]}")"
done
DEB_A=${DEBS_A[0]}
DEB_B=${DEBS_B[0]}

# ---- The programs hold no path of the folders they were built in. ------------------------------
for deb in "$DEB_A" "$DEB_B"; do
    rm -rf "$WORK/unpacked"
    dpkg-deb -x "$deb" "$WORK/unpacked" || fail "cannot unpack $deb"
    programs=("$WORK"/unpacked/usr/games/*)
    [ ${#programs[@]} -eq 2 ] || fail "$deb has not two programs: ${programs[*]}"
    for prog in "${programs[@]}"; do
        found=$(strings -a "$prog" | grep -F -e "$WORK" -e "$SRC")
        [ -z "$found" ] || fail "$(basename "$prog") of $deb holds the path of a folder it was built in: $found"
    done
done

[ -z "$differ" ] || fail "two builds of the same sources gave different packages:$differ"

echo "reproducible: ok ($(basename "${DEBS_A[0]}") and $(basename "${DEBS_A[1]}"): the same bytes from two folders, no build path in the programs)"
