#!/usr/bin/env bash
# Builds the Debian packages with scripts/package (kelpo, the programs, and kelpo-data, the data
# for every architecture) and checks them as a player's system and a distribution's tools would:
# lintian, pedantic and with its infos, finds nothing but what the packages' overrides explain;
# the AppStream metadata validates, pedantic, with and without screenshots, and names both
# languages; apt could install them with their dependencies; installed with dpkg into a
# throw-away root, each holds what it should and together they hold what the build installs, and
# the installed programs run, in a private mount namespace where that root's /usr is laid over
# the system's, so that they find their data by the paths compiled into them; the installed
# simulator plays exactly as the build's on the installed data in both languages, and neither
# program holds the path of the tree it was built in; purged, they leave nothing behind.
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
DEB=$(tail -2 "$WORK/build.log" | head -1)
DATA_DEB=$(tail -1 "$WORK/build.log")
[ -f "$DEB" ] && [ -f "$DATA_DEB" ] || fail "scripts/package named no two packages: $DEB, $DATA_DEB"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$SRC/build/package/CMakeCache.txt")
ARCH=$(dpkg-architecture -qDEB_HOST_ARCH)
[ "$(basename "$DEB")" = "kelpo_${VERSION}_$ARCH.deb" ] || fail "the game's package is $(basename "$DEB"), not kelpo_${VERSION}_$ARCH.deb"
[ "$(basename "$DATA_DEB")" = "kelpo-data_${VERSION}_all.deb" ] || fail "the data package is $(basename "$DATA_DEB"), not kelpo-data_${VERSION}_all.deb"

# ---- The control files. -----------------------------------------------------------------------
field() { dpkg-deb -f "$DEB" "$1"; }
data_field() { dpkg-deb -f "$DATA_DEB" "$1"; }
[ "$(field Package)" = kelpo ] || fail "the package is called '$(field Package)'"
[ "$(data_field Package)" = kelpo-data ] || fail "the data package is called '$(data_field Package)'"
[ "$(field Version)" = "$VERSION" ] || fail "the package's version is '$(field Version)', the project's $VERSION"
[ "$(data_field Version)" = "$VERSION" ] || fail "the data package's version is '$(data_field Version)', the project's $VERSION"
[ "$(field Architecture)" = "$ARCH" ] || fail "the game's architecture is '$(field Architecture)'"
[ "$(data_field Architecture)" = all ] || fail "the data package's architecture is '$(data_field Architecture)', not all"
[ "$(data_field Multi-Arch)" = foreign ] || fail "the data package is not Multi-Arch: foreign"
[ "$(field Section)" = games ] || fail "the section is '$(field Section)'"
[ "$(data_field Section)" = games ] || fail "the data package's section is '$(data_field Section)'"
depends=$(field Depends)
# The game reads the data as the same build wrote them: kelpo-data of exactly its version.
for dep in 'libsdl2-2.0-0 ' 'libfluidsynth3 ' 'libsdl2-ttf-2.0-0 ' 'libfontconfig1 ' 'libpng16-16 ' \
    "kelpo-data (= $VERSION)," 'fonts-ipafont-gothic,' 'fonts-ipafont-mincho,' \
    'fluidr3mono-gm-soundfont | sf3-soundfont-gm | sf2-soundfont-gm,' 'sensible-utils,'; do
    grep -qF -- "$dep" <<<"$depends, " || fail "Depends lacks '$dep': $depends"
done
# The data need nothing: no program, no library.
[ -z "$(data_field Depends)$(data_field Pre-Depends)" ] || fail "the data package depends on '$(data_field Depends)$(data_field Pre-Depends)'"
# F1 opens the help page with the desktop's opener (xdg-open, else sensible-browser, which is in
# Depends); without one the game says where the page is.
[ "$(field Recommends)" = xdg-utils ] || fail "Recommends is '$(field Recommends)', not xdg-utils"
# Both descriptions speak of both editions (the AppStream one is checked below).
for deb in "$DEB" "$DATA_DEB"; do
    description=$(dpkg-deb -f "$deb" Description)
    grep -q 'Japanese' <<<"$description" && grep -q 'English' <<<"$description" ||
        fail "the description of $(basename "$deb") does not name both editions: $description"
    rm -rf "$WORK/control"
    if dpkg-deb -e "$deb" "$WORK/control" && ls "$WORK/control" | grep -qvx 'control\|md5sums'; then
        fail "$(basename "$deb") has maintainer scripts or other control files: $(ls "$WORK/control" | tr '\n' ' ')"
    fi
done

# ---- lintian, pedantic and with infos: nothing but the tags the overrides explain. -------------
# An override whose tag no longer comes is reported (unused-override) and fails too.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$DEB" "$DATA_DEB" \
    >"$WORK/lintian.txt" 2>"$WORK/lintian.err"
status=$?
grep -q '^[EWIPX]: ' "$WORK/lintian.txt" && status=1
[ $status -eq 0 ] || { cat "$WORK/lintian.txt" "$WORK/lintian.err" >&2; fail "lintian found something"; }
# Each override is given with the comment that says why (lintian shows it as N: lines before it).
lintian --pedantic --display-info --show-overrides "$DEB" "$DATA_DEB" >"$WORK/overrides.txt" 2>/dev/null
overridden=$(grep -c '^O: ' "$WORK/overrides.txt")
[ "$(grep -B1 '^O: ' "$WORK/overrides.txt" | grep -c '^N: ')" -eq "$overridden" ] ||
    { cat "$WORK/overrides.txt" >&2; fail "a lintian override has no comment"; }
grep '^O: ' "$WORK/overrides.txt" | sed 's/^O: //; s/ \[.*//' | sort | uniq -c | sed 's/^ */package: lintian overridden: /'

# ---- AppStream: the shipped metadata, and the same with screenshots listed. ---------------------
dpkg-deb -x "$DEB" "$WORK/unpacked" || fail "cannot unpack the package"
metainfo=("$WORK"/unpacked/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "the package has no one metainfo file: ${metainfo[*]}"
# Nothing reported, pedantic hints and infos included, but one info: the component id's domain
# is under .invalid on purpose (the project has no domain), a top-level domain the validator
# does not know (cid-maybe-not-rdns).
validate() {
    local report
    report=$(appstreamcli validate --no-net --pedantic "$@" 2>&1) || { echo "$report" >&2; return 1; }
    ! grep '^ *[EWIP]: ' <<<"$report" | grep -qv ': cid-maybe-not-rdns invalid\.kelpo\.kelpo$' ||
        { echo "$report" >&2; return 1; }
}
validate "${metainfo[0]}" || fail "appstreamcli validate finds fault with $(basename "${metainfo[0]}")"
appstreamcli validate-tree --no-net --pedantic "$WORK/unpacked" >"$WORK/tree.txt" 2>&1 || { cat "$WORK/tree.txt" >&2; fail "appstreamcli validate-tree fails on the installed tree"; }
grep -qF '<launchable type="desktop-id">kelpo.desktop</launchable>' "${metainfo[0]}" || fail "the metadata does not launch kelpo.desktop"
grep -qF "<release version=\"$VERSION\"" "${metainfo[0]}" || fail "the metadata does not name the release $VERSION"
# Both editions: both languages listed, the description in English and in Japanese.
for lang in ja en; do
    grep -qx " *<lang>$lang</lang>" "${metainfo[0]}" || fail "the metadata's languages lack $lang"
done
grep -q 'two editions, Japanese and English' "${metainfo[0]}" || fail "the metadata's description does not name both editions"
grep -q '<p xml:lang="ja">' "${metainfo[0]}" || fail "the metadata's description has no Japanese text"
grep -q 'The game is in Japanese' "${metainfo[0]}" && fail "the metadata still says the game is in Japanese only"
# An installed metainfo file lists a screenshot only by a web address: without a published folder
# there are none (the pictures are in /usr/share/doc/kelpo/screenshots, checked below).
grep -q '<screenshot' "${metainfo[0]}" && fail "the metadata lists screenshots without KELPO_SCREENSHOT_URL"
# Where the screenshots are published the metadata lists them: the same build configured with a
# folder for them (configuring writes the metadata; nothing is built).
cmake -S "$SRC" -B "$WORK/with-shots" -DKELPO_TESTS=OFF -DKELPO_SCREENSHOT_URL=https://kelpo.invalid/screenshots/ \
    >"$WORK/with-shots.log" 2>&1 || { cat "$WORK/with-shots.log" >&2; fail "cannot configure with KELPO_SCREENSHOT_URL"; }
shots=("$WORK"/with-shots/*.metainfo.xml)
validate "${shots[0]}" || fail "appstreamcli validate finds fault with the metadata that lists screenshots"
# Each moment once, its English picture untagged (every locale but Japanese) and its Japanese one
# tagged ja, each with a caption in both.
[ "$(grep -c '<screenshot[ >]' "${shots[0]}")" -eq 3 ] || fail "the metadata lists not three screenshots"
[ "$(grep -c '<screenshot type="default">' "${shots[0]}")" -eq 1 ] || fail "the metadata has not one default screenshot"
[ "$(grep -c '<caption xml:lang="ja">' "${shots[0]}")" -eq 3 ] || fail "the screenshots have not each a Japanese caption"
for shot in title busy-day bonus-game; do
    grep -qF "<image type=\"source\" width=\"512\" height=\"288\">https://kelpo.invalid/screenshots/$shot-en.png</image>" "${shots[0]}" ||
        fail "the metadata does not list $shot-en.png untagged"
    grep -qF "<image type=\"source\" width=\"512\" height=\"288\" xml:lang=\"ja\">https://kelpo.invalid/screenshots/$shot-ja.png</image>" "${shots[0]}" ||
        fail "the metadata does not list $shot-ja.png for ja"
done

# ---- apt would install it with its dependencies (a simulation: nothing is changed). ---------------
apt-get install -s -q -o Debug::NoLocking=1 --no-install-recommends "$DEB" "$DATA_DEB" >"$WORK/apt.txt" 2>&1 || { cat "$WORK/apt.txt" >&2; fail "apt cannot install the packages"; }
grep -q '^Inst kelpo ' "$WORK/apt.txt" || { cat "$WORK/apt.txt" >&2; fail "apt would not install kelpo"; }
grep -q '^Inst kelpo-data ' "$WORK/apt.txt" || { cat "$WORK/apt.txt" >&2; fail "apt would not install kelpo-data"; }

# ---- Install into a throw-away root. ------------------------------------------------------------
ROOT=$WORK/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$ROOT/var/lib/dpkg/triggers"
touch "$ROOT/var/lib/dpkg/status"
before=$(cd "$ROOT" && find . | sort)
# The root's database knows no other package, so the dependencies cannot be met there.
dpkg --root="$ROOT" --log="$WORK/dpkg.log" --force-depends -i "$DEB" "$DATA_DEB" >"$WORK/install.txt" 2>&1 || { cat "$WORK/install.txt" >&2; fail "dpkg -i failed"; }
dpkg --root="$ROOT" -L kelpo | grep -vx '/\.' | sort >"$WORK/listed-game.txt"
dpkg --root="$ROOT" -L kelpo-data | grep -vx '/\.' | sort >"$WORK/listed-data.txt"
sort -u "$WORK/listed-game.txt" "$WORK/listed-data.txt" >"$WORK/listed.txt"

# Everything below /usr, and each of these among it.
grep -v '^/usr\(/\|$\)' "$WORK/listed.txt" && fail "the package installs outside /usr"
# Each package's files in it, and the data directory in kelpo-data alone.
check_installs() {
    local list=$1 package=$2 f
    shift 2
    for f in "$@"; do
        grep -qxF "$f" "$list" || fail "$package does not install $f"
        [ -f "$ROOT$f" ] || fail "$f is listed but not installed"
    done
}
check_installs "$WORK/listed-game.txt" kelpo /usr/games/kelpo /usr/games/kelpo-sim \
    /usr/share/applications/kelpo.desktop "/usr/share/metainfo/$(basename "${metainfo[0]}")" \
    /usr/share/man/man6/kelpo.6.gz /usr/share/man/man6/kelpo-sim.6.gz \
    /usr/share/doc/kelpo/copyright /usr/share/doc/kelpo/changelog.gz \
    /usr/share/doc/kelpo/screenshots/{title,busy-day,bonus-game}-{ja,en}.png \
    /usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/kelpo.png
check_installs "$WORK/listed-data.txt" kelpo-data /usr/share/games/kelpo/data/SaveData.txt \
    /usr/share/games/kelpo/data/en/Story.txt /usr/share/doc/kelpo-data/copyright /usr/share/doc/kelpo-data/changelog.gz
grep '^/usr/share/games' "$WORK/listed-game.txt" && fail "kelpo holds files of the data directory"
# Each moment's two pictures: PNGs of the window's size, lettered differently.
for shot in title busy-day bonus-game; do
    for lang in ja en; do
        png=$ROOT/usr/share/doc/kelpo/screenshots/$shot-$lang.png
        [ "$(head -c 24 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a0000000d494844520000020000000120 ] ||
            fail "$shot-$lang.png is not a 512 x 288 PNG"
    done
    cmp -s "$ROOT/usr/share/doc/kelpo/screenshots/$shot-ja.png" "$ROOT/usr/share/doc/kelpo/screenshots/$shot-en.png" &&
        fail "$shot-ja.png and $shot-en.png are the same picture"
done
while read -r f; do
    [ -d "$ROOT$f" ] && continue
    case $f in
    /usr/share/games/kelpo/data/* | /usr/share/doc/kelpo-data/* | /usr/share/lintian/overrides/kelpo-data) ;;
    *) fail "kelpo-data holds $f, outside the data directory and its own papers" ;;
    esac
done <"$WORK/listed-data.txt"
# Together they hold every file a plain install of the same build puts in place, and only those
# (but for what the packaging adds: the compressed manual pages, the papers and the overrides).
DESTDIR="$WORK/full" cmake --install "$SRC/build/package" >/dev/null || fail "cmake --install of the package's build failed"
(cd "$WORK/full" && find . -type f | sed 's|^\.||; s|\(/man/man6/.*\.6\)$|\1.gz|' | sort) >"$WORK/full.txt"
(cd "$ROOT" && find usr -type f | sed 's|^|/|' |
    grep -v '^/usr/share/doc/kelpo\(-data\)\?/\(copyright\|changelog.gz\)$\|^/usr/share/lintian/overrides/' | sort) >"$WORK/packaged.txt"
diff "$WORK/full.txt" "$WORK/packaged.txt" >"$WORK/split.diff" || { cat "$WORK/split.diff" >&2; fail "the two packages do not hold what the build installs (< only installed, > only packaged)"; }
# The licence: MIT for the game and its data, in the copyright file and in the metadata.
grep -qx 'Licence: MIT (the text is below, and in the file LICENSE of the source).' "$ROOT/usr/share/doc/kelpo/copyright" ||
    fail "the copyright file does not give the game's licence"
grep -q 'Permission is hereby granted, free of charge' "$ROOT/usr/share/doc/kelpo/copyright" ||
    fail "the copyright file does not hold the licence's text"
cmp -s "$ROOT/usr/share/doc/kelpo/copyright" "$ROOT/usr/share/doc/kelpo-data/copyright" || fail "the two packages' copyright files differ"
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
# build's simulator does there, in both languages (the state and the log name the data
# directory, so both run in the same place), and the screenshot it takes is the one the package
# ships for that language.
SCRIPT=$SRC/packaging/screenshots/bonus-game.events
ticks=$(sed -n 's/^# Shown by: .*--ticks \([0-9]*\).*/\1/p' "$SCRIPT")
[ -n "$ticks" ] || fail "$SCRIPT names no tick"
# With the overlay the installed simulator is given no --data and started from an empty
# directory: it must find the installed data by itself, as the installed game does.
sim_data=(--data "$DATA")
[ -n "$overlay" ] && sim_data=()
for lang in ja en; do
    mine=$WORK/sim-installed-$lang
    theirs=$WORK/sim-build-$lang
    mkdir -p "$mine" "$theirs" "$WORK/sim-cwd"
    (cd "$WORK/sim-cwd" && installed "$GAMES/kelpo-sim" "${sim_data[@]}" --lang $lang --start-day 7 --script "$SCRIPT" \
        --ticks "$ticks" --shot "$ticks:$mine/shot.png" --state "$ticks:$mine/state" --log "$mine/log" \
        >"$mine/out" 2>&1) || { cat "$mine/out" >&2; fail "the installed kelpo-sim failed in $lang"; }
    installed "$SIM" --data "$DATA" --lang $lang --start-day 7 --script "$SCRIPT" --ticks "$ticks" \
        --shot "$ticks:$theirs/shot.png" --state "$ticks:$theirs/state" --log "$theirs/log" \
        >"$theirs/out" 2>&1 || { cat "$theirs/out" >&2; fail "the build's kelpo-sim failed in $lang"; }
    grep -qx 'CurrentScene = 9' "$mine/state" || fail "the installed kelpo-sim is not in the bonus game at tick $ticks in $lang"
    for f in shot.png state log; do
        cmp -s "$mine/$f" "$theirs/$f" || fail "the installed kelpo-sim's $f differs from the build's in $lang"
    done
    cmp -s "$mine/shot.png" "$ROOT/usr/share/doc/kelpo/screenshots/bonus-game-$lang.png" ||
        fail "the shipped bonus-game-$lang.png is not the installed simulator's picture"
done
# The two editions' pictures of one moment differ: the shouts are lettered in each language.
cmp -s "$WORK/sim-installed-ja/shot.png" "$WORK/sim-installed-en/shot.png" && fail "the bonus game looks the same in both languages"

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
dpkg --root="$ROOT" --log="$WORK/dpkg.log" --purge kelpo kelpo-data >"$WORK/purge.txt" 2>&1 || { cat "$WORK/purge.txt" >&2; fail "dpkg --purge failed"; }
while read -r f; do
    if [ -e "$ROOT$f" ] || [ -L "$ROOT$f" ]; then fail "$f remains after the purge"; fi
done <"$WORK/listed.txt"
# The whole root as it was, but for dpkg's own books.
after=$(cd "$ROOT" && find . -path ./var/lib/dpkg -prune -o -print | sort)
expected=$(grep -v '^\./var/lib/dpkg\(/\|$\)' <<<"$before")
[ "$after" = "$expected" ] || fail "the root is not as it was before the install: $(diff <(echo "$expected") <(echo "$after"))"
ls "$ROOT"/var/lib/dpkg/info/kelpo* >/dev/null 2>&1 && fail "dpkg still keeps the packages' files: $(ls "$ROOT"/var/lib/dpkg/info/kelpo*)"

echo "package: ok ($(basename "$DEB") and $(basename "$DATA_DEB"): lintian, AppStream, apt, install, programs$([ -n "$overlay" ] && echo ' at their installed paths'), remove)"
