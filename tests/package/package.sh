#!/usr/bin/env bash
# Builds the Debian package with scripts/package and checks it as a player's system and a
# distribution's tools would: lintian finds no error and no warning; the AppStream metadata
# validates, with and without screenshots; apt could install it with its dependencies; installed
# with dpkg into a throw-away root, it holds what it should and the installed programs run, in a
# private mount namespace where that root's /usr is laid over the system's, so that they find
# their data by the paths compiled into them; the installed simulator plays exactly as the build's
# on the installed data, and neither holds the path of the tree it was built in; purged, it leaves
# nothing behind.
#
#   bash package.sh KELPO_SIM
#
# KELPO_SIM is the simulator of the tested build, the one the packaged simulator is compared
# with. KEEP=1 keeps the scratch directory (named at the end) for a look after a failure. Run by
# ctest (label package) when the packaging tools are installed.
set -u

if [ $# -ne 1 ]; then
    echo "usage: bash package.sh KELPO_SIM" >&2
    exit 2
fi
SIM=$1
SRC=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
    echo "package: FAIL: $*" >&2
    exit 1
}

for tool in dpkg dpkg-deb lintian appstreamcli apt-get cmp strings; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done
[ -x "$SIM" ] || fail "no simulator at $SIM"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-package.XXXXXX") || fail "cannot make a scratch directory"
GAME_PID=
cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    if [ -n "${KEEP:-}" ]; then echo "package: kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# ---- Build. -----------------------------------------------------------------------------------
"$SRC/scripts/package" --out "$WORK/out" >"$WORK/build.log" 2>&1 || { tail -40 "$WORK/build.log" >&2; fail "scripts/package failed"; }
DEB=$(tail -1 "$WORK/build.log")
[ -f "$DEB" ] || fail "scripts/package named no package: $DEB"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$SRC/build/package/CMakeCache.txt")
[[ $(basename "$DEB") == kelpo_${VERSION}_*.deb ]] || fail "the package is $(basename "$DEB"), not of version $VERSION"

# ---- The control file. ------------------------------------------------------------------------
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = kelpo ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$VERSION" ] || fail "the package's version is '$(field Version)', the project's $VERSION"
[ "$(field Section)" = games ] || fail "the section is '$(field Section)'"
depends=$(field Depends)
for dep in 'libsdl2-2.0-0 ' 'libfluidsynth3 ' 'libsdl2-ttf-2.0-0 ' 'libfontconfig1 ' 'libpng16-16 ' \
    'fonts-ipafont-gothic,' 'fonts-ipafont-mincho,' 'fluidr3mono-gm-soundfont | sf3-soundfont-gm | sf2-soundfont-gm,' \
    'sensible-utils,'; do
    grep -qF -- "$dep" <<<"$depends, " || fail "Depends lacks '$dep': $depends"
done
# F1 opens the help page with the desktop's opener (xdg-open, else sensible-browser, which is in
# Depends); without one the game says where the page is.
[ "$(field Recommends)" = xdg-utils ] || fail "Recommends is '$(field Recommends)', not xdg-utils"
if dpkg-deb -e "$DEB" "$WORK/control" && ls "$WORK/control" | grep -qvx 'control\|md5sums'; then
    fail "the package has maintainer scripts or other control files: $(ls "$WORK/control" | tr '\n' ' ')"
fi

# ---- lintian: no error, no warning (infos are listed). -----------------------------------------
lintian --fail-on error,warning --display-info "$DEB" >"$WORK/lintian.txt" 2>"$WORK/lintian.err"
status=$?
grep -q '^[EW]: ' "$WORK/lintian.txt" && status=1
[ $status -eq 0 ] || { cat "$WORK/lintian.txt" "$WORK/lintian.err" >&2; fail "lintian found errors or warnings"; }
sed 's/^/package: lintian: /' "$WORK/lintian.txt"

# ---- AppStream: the shipped metadata, and the same with screenshots listed. ---------------------
dpkg-deb -x "$DEB" "$WORK/unpacked" || fail "cannot unpack the package"
metainfo=("$WORK"/unpacked/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "the package has no one metainfo file: ${metainfo[*]}"
validate() {
    local report
    report=$(appstreamcli validate --no-net --pedantic "$@" 2>&1) || { echo "$report" >&2; return 1; }
    ! grep -q '^ *[EW]: ' <<<"$report" || { echo "$report" >&2; return 1; }
}
validate "${metainfo[0]}" || fail "appstreamcli validate finds fault with $(basename "${metainfo[0]}")"
appstreamcli validate-tree --no-net "$WORK/unpacked" >"$WORK/tree.txt" 2>&1 || { cat "$WORK/tree.txt" >&2; fail "appstreamcli validate-tree fails on the installed tree"; }
grep -qF '<launchable type="desktop-id">kelpo.desktop</launchable>' "${metainfo[0]}" || fail "the metadata does not launch kelpo.desktop"
grep -qF "<release version=\"$VERSION\"" "${metainfo[0]}" || fail "the metadata does not name the release $VERSION"
# Where the screenshots are published the metadata lists them: the same build configured with a
# folder for them (configuring writes the metadata; nothing is built).
cmake -S "$SRC" -B "$WORK/with-shots" -DKELPO_TESTS=OFF -DKELPO_SCREENSHOT_URL=https://kelpo.invalid/screenshots/ \
    >"$WORK/with-shots.log" 2>&1 || { cat "$WORK/with-shots.log" >&2; fail "cannot configure with KELPO_SCREENSHOT_URL"; }
shots=("$WORK"/with-shots/*.metainfo.xml)
validate "${shots[0]}" || fail "appstreamcli validate finds fault with the metadata that lists screenshots"
for shot in title busy-day bonus-game; do
    grep -qF ">https://kelpo.invalid/screenshots/$shot.png</image>" "${shots[0]}" || fail "the metadata does not list $shot.png"
done

# ---- apt would install it with its dependencies (a simulation: nothing is changed). ---------------
apt-get install -s -q -o Debug::NoLocking=1 --no-install-recommends "$DEB" >"$WORK/apt.txt" 2>&1 || { cat "$WORK/apt.txt" >&2; fail "apt cannot install the package"; }
grep -q '^Inst kelpo ' "$WORK/apt.txt" || { cat "$WORK/apt.txt" >&2; fail "apt would not install kelpo"; }

# ---- Install into a throw-away root. ------------------------------------------------------------
ROOT=$WORK/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$ROOT/var/lib/dpkg/triggers"
touch "$ROOT/var/lib/dpkg/status"
before=$(cd "$ROOT" && find . | sort)
# The root's database knows no other package, so the dependencies cannot be met there.
dpkg --root="$ROOT" --log="$WORK/dpkg.log" --force-depends -i "$DEB" >"$WORK/install.txt" 2>&1 || { cat "$WORK/install.txt" >&2; fail "dpkg -i failed"; }
dpkg --root="$ROOT" -L kelpo | grep -vx '/\.' | sort >"$WORK/listed.txt"

# Everything below /usr, and each of these among it.
grep -v '^/usr\(/\|$\)' "$WORK/listed.txt" && fail "the package installs outside /usr"
for f in /usr/games/kelpo /usr/games/kelpo-sim /usr/share/games/kelpo/data/SaveData.txt \
    /usr/share/applications/kelpo.desktop "/usr/share/metainfo/$(basename "${metainfo[0]}")" \
    /usr/share/man/man6/kelpo.6.gz /usr/share/man/man6/kelpo-sim.6.gz \
    /usr/share/doc/kelpo/copyright /usr/share/doc/kelpo/changelog.gz \
    /usr/share/doc/kelpo/screenshots/title.png /usr/share/doc/kelpo/screenshots/busy-day.png \
    /usr/share/doc/kelpo/screenshots/bonus-game.png \
    /usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/kelpo.png; do
    grep -qxF "$f" "$WORK/listed.txt" || fail "the package does not install $f"
    [ -f "$ROOT$f" ] || fail "$f is listed but not installed"
done
# The licence: MIT for the game and its data, in the copyright file and in the metadata.
grep -qx 'Licence: MIT (the text is below, and in the file LICENSE of the source).' "$ROOT/usr/share/doc/kelpo/copyright" ||
    fail "the copyright file does not give the game's licence"
grep -q 'Permission is hereby granted, free of charge' "$ROOT/usr/share/doc/kelpo/copyright" ||
    fail "the copyright file does not hold the licence's text"
grep -q '<project_license>MIT</project_license>' "$ROOT/usr/share/metainfo/$(basename "${metainfo[0]}")" ||
    fail "the AppStream metadata does not name the licence"
# The data directory: what the build installs, file for file.
diff -r "$SRC/build/package/install-data" "$ROOT/usr/share/games/kelpo/data" >"$WORK/data.diff" || { cat "$WORK/data.diff" >&2; fail "the installed data differ from the build's"; }

# ---- The installed programs. ------------------------------------------------------------------
# Built in this tree, they hold no path of it: an installed program knows the installed data
# directory only (tests/package/reproducible.sh builds from two other folders and compares).
for prog in kelpo kelpo-sim; do
    found=$(strings -a "$ROOT/usr/games/$prog" | grep -F "$SRC")
    [ -z "$found" ] || fail "the installed $prog holds the path of the tree it was built in: $found"
done
# In a private mount namespace the root's /usr is laid over the system's (read-only, as an
# installed game's is to a player), so the programs are where the package puts them and the
# libraries where the system has them. Where no such mount is allowed they run from the root.
GAMES=$ROOT/usr/games
DATA=$ROOT/usr/share/games/kelpo/data
overlay=
if unshare -m sh -c "mount -t overlay overlay -o lowerdir='$ROOT/usr:/usr' /usr" 2>/dev/null; then
    overlay=1
    GAMES=/usr/games
    DATA=/usr/share/games/kelpo/data
else
    echo "package: no private overlay mount here; the installed programs run from the throw-away root" >&2
fi
installed() {
    if [ -n "$overlay" ]; then
        unshare -m sh -c "mount -t overlay overlay -o lowerdir='$ROOT/usr:/usr' /usr && exec \"\$@\"" sh "$@"
    else
        "$@"
    fi
}

for prog in kelpo kelpo-sim; do
    out=$(installed "$GAMES/$prog" --version 2>&1) || fail "the installed $prog --version failed: $out"
    [ "$out" = "$prog $VERSION" ] || fail "the installed $prog --version printed '$out'"
done
if [ -n "$overlay" ]; then
    installed "$GAMES/kelpo" --help | grep -qF "/usr/share/games/kelpo/data" || fail "the installed game does not name its data directory"
fi

# The installed simulator on the installed data plays the bonus-game script exactly as the
# build's simulator does there (the state and the log name the data directory, so both run in
# the same place), and the screenshot it takes is the one the package ships.
SCRIPT=$SRC/packaging/screenshots/bonus-game.events
ticks=$(sed -n 's/^# Shown by: .*--ticks \([0-9]*\).*/\1/p' "$SCRIPT")
[ -n "$ticks" ] || fail "$SCRIPT names no tick"
# With the overlay the installed simulator is given no --data and started from an empty
# directory: it must find the installed data by itself, as the installed game does.
mkdir -p "$WORK/sim-installed" "$WORK/sim-build" "$WORK/sim-cwd"
sim_data=(--data "$DATA")
[ -n "$overlay" ] && sim_data=()
(cd "$WORK/sim-cwd" && installed "$GAMES/kelpo-sim" "${sim_data[@]}" --start-day 7 --script "$SCRIPT" --ticks "$ticks" \
    --shot "$ticks:$WORK/sim-installed/shot.png" --state "$ticks:$WORK/sim-installed/state" --log "$WORK/sim-installed/log" \
    >"$WORK/sim-installed/out" 2>&1) || { cat "$WORK/sim-installed/out" >&2; fail "the installed kelpo-sim failed"; }
installed "$SIM" --data "$DATA" --start-day 7 --script "$SCRIPT" --ticks "$ticks" \
    --shot "$ticks:$WORK/sim-build/shot.png" --state "$ticks:$WORK/sim-build/state" --log "$WORK/sim-build/log" \
    >"$WORK/sim-build/out" 2>&1 || { cat "$WORK/sim-build/out" >&2; fail "the build's kelpo-sim failed"; }
grep -qx 'CurrentScene = 9' "$WORK/sim-installed/state" || fail "the installed kelpo-sim is not in the bonus game at tick $ticks"
for f in shot.png state log; do
    cmp -s "$WORK/sim-installed/$f" "$WORK/sim-build/$f" || fail "the installed kelpo-sim's $f differs from the build's"
done
cmp -s "$WORK/sim-installed/shot.png" "$ROOT/usr/share/doc/kelpo/screenshots/bonus-game.png" ||
    fail "the shipped bonus-game screenshot is not the installed simulator's picture"

# The installed game itself, without a display (SDL's dummy drivers): it finds its data by the
# compiled-in path and keeps the saved game in $XDG_DATA_HOME/kelpo, seeded with the shipped one.
# Started from an empty directory, so that a game that fell back to the current directory would
# find no save to seed from and no picture to show.
if [ -n "$overlay" ]; then
    XDG=$WORK/xdg
    mkdir -p "$XDG" "$WORK/cwd"
    (cd "$WORK/cwd" && exec env XDG_DATA_HOME="$XDG" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        unshare -m sh -c "mount -t overlay overlay -o lowerdir='$ROOT/usr:/usr' /usr && exec /usr/games/kelpo --mute") \
        >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    said=
    for _ in $(seq 1 100); do
        if grep -q 'saved games are kept in' "$WORK/game.err"; then said=1; break; fi
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null || { cat "$WORK/game.err" >&2; fail "the installed game ended by itself"; }
    kill -TERM "$GAME_PID"
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    [ -n "$said" ] || { cat "$WORK/game.err" >&2; fail "the installed game did not say where it keeps saved games"; }
    grep -q 'Error' "$WORK/game.err" && fail "the installed game could not read its files: $(cat "$WORK/game.err")"
    [ $status -eq 0 ] || { cat "$WORK/game.err" >&2; fail "the installed game ended with status $status after SIGTERM"; }
    cmp -s "$XDG/kelpo/SaveData.txt" "$ROOT/usr/share/games/kelpo/data/SaveData.txt" || fail "the seeded save is not the shipped one"
    [ -z "$(ls -A "$WORK/cwd")" ] || fail "the installed game wrote into the directory it was started from"
fi

# ---- Remove: nothing it installed remains. ------------------------------------------------------
dpkg --root="$ROOT" --log="$WORK/dpkg.log" --purge kelpo >"$WORK/purge.txt" 2>&1 || { cat "$WORK/purge.txt" >&2; fail "dpkg --purge failed"; }
while read -r f; do
    if [ -e "$ROOT$f" ] || [ -L "$ROOT$f" ]; then fail "$f remains after the purge"; fi
done <"$WORK/listed.txt"
# The whole root as it was, but for dpkg's own books.
after=$(cd "$ROOT" && find . -path ./var/lib/dpkg -prune -o -print | sort)
expected=$(grep -v '^\./var/lib/dpkg\(/\|$\)' <<<"$before")
[ "$after" = "$expected" ] || fail "the root is not as it was before the install: $(diff <(echo "$expected") <(echo "$after"))"
ls "$ROOT"/var/lib/dpkg/info/kelpo.* >/dev/null 2>&1 && fail "dpkg still keeps kelpo's files: $(ls "$ROOT"/var/lib/dpkg/info/kelpo.*)"

echo "package: ok ($(basename "$DEB"): lintian, AppStream, apt, install, programs$([ -n "$overlay" ] && echo ' at their installed paths'), remove)"
