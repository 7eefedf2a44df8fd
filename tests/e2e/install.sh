#!/usr/bin/env bash
# Installs the current build with `cmake --install` into a scratch DESTDIR and checks what a
# player's system would get: both programs run, the data directory is the build's, the desktop
# entry, the four icons, the AppStream metadata with its screenshots and the manual pages are
# where the desktop and man look for them, and
# nothing else is installed. Then, where this machine lets us make a private read-only mount, it
# runs the installed game on its read-only data directory and checks that the saved game moves to
# $XDG_DATA_HOME/kelpo, seeded with the shipped one, which stays untouched.
#
#   bash install.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). KELPO_BINARY lies at the top of the build directory to install.
set -u
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments install "$@"
BUILD=$(cd "$(dirname "$KELPO")" && pwd)

need_tools cmake identify groff timeout
[ -f "$BUILD/CMakeCache.txt" ] || fail "$BUILD is not a build directory"
[ -f "$DATA/SaveData.txt" ] || fail "no generated data directory at $DATA"

make_scratch

# ---- Install. ---------------------------------------------------------------------------------
DEST=$WORK/root
DESTDIR=$DEST cmake --install "$BUILD" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$PREFIX" ] || fail "no CMAKE_INSTALL_PREFIX in $BUILD/CMakeCache.txt"
ROOT=$DEST$PREFIX
SHARE=$ROOT/share

# ---- Every installed file is one of these, and each of these is there. -------------------------
expected=(bin/kelpo bin/kelpo-sim share/applications/kelpo.desktop share/man/man6/kelpo.6 share/man/man6/kelpo-sim.6
    share/metainfo/invalid.kelpo.kelpo.metainfo.xml)
for size in 32 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/kelpo.png"); done
for shot in title busy-day bonus-game; do
    for lang in ja en; do expected+=("share/doc/kelpo/screenshots/$shot-$lang.png"); done
done
for f in "$DATA"/* "$DATA"/en/*; do
    case $f in *.new) continue ;; esac
    [ -f "$f" ] || continue
    expected+=("share/kelpo/data/${f#"$DATA"/}")
done
( cd "$ROOT" && find . -type f -o -type l | sed 's|^\./||' | sort ) >"$WORK/installed.txt"
printf '%s\n' "${expected[@]}" | sort >"$WORK/expected.txt"
if ! diff -u "$WORK/expected.txt" "$WORK/installed.txt" >"$WORK/files.diff"; then
    cat "$WORK/files.diff" >&2
    fail "the installed files are not the expected ones (- missing, + unexpected)"
fi

# ---- The programs. ----------------------------------------------------------------------------
for prog in kelpo kelpo-sim; do
    [ -x "$ROOT/bin/$prog" ] || fail "bin/$prog is not executable"
    out=$("$ROOT/bin/$prog" --version 2>&1) || fail "$prog --version failed: $out"
    [[ $out =~ ^$prog\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$prog --version printed '$out'"
done

# ---- The data directory: the build's, byte for byte. -----------------------------------------
# Every file as the build wrote it, but the save: the build's is the player's once they have
# played, while the installed one is always the fresh install's.
diff -r -x '*.new' -x SaveData.txt "$DATA" "$SHARE/kelpo/data" >"$WORK/data.diff" || { cat "$WORK/data.diff" >&2; fail "the installed data differ from the build's"; }
[ "$(tr -d '\r' <"$SHARE/kelpo/data/SaveData.txt")" = "$(printf '1\n0\n0\n5\n08/01 00:00')" ] || fail "the installed save is not a fresh install's"

# ---- The desktop entry. -------------------------------------------------------------------------
DESKTOP=$SHARE/applications/kelpo.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=Kelpo' 'Exec=kelpo' 'Icon=kelpo' 'Terminal=false' \
    'Categories=Game;ActionGame;'; do
    grep -qxF "$line" "$DESKTOP" || fail "kelpo.desktop lacks the line $line"
done
grep -q '^Comment=.' "$DESKTOP" || fail "kelpo.desktop has no English comment"
grep -q '^Comment\[ja\]=.' "$DESKTOP" || fail "kelpo.desktop has no Japanese comment"
if command -v desktop-file-validate >/dev/null 2>&1; then
    report=$(desktop-file-validate "$DESKTOP" 2>&1)
    [ -z "$report" ] || fail "desktop-file-validate: $report"
else
    echo "install: desktop-file-validate is not installed; the entry was checked by its lines only" >&2
fi

# ---- The icons: PNGs of their directory's size. ----------------------------------------------
for size in 32 64 128 256; do
    icon=$SHARE/icons/hicolor/${size}x${size}/apps/kelpo.png
    got=$(identify -format '%m %wx%h' "$icon" 2>&1) || fail "cannot read $icon: $got"
    [ "$got" = "PNG ${size}x${size}" ] || fail "the ${size}x${size} icon is '$got'"
done

# ---- The manual page: renders without a warning, with the build's paths filled in. ------------
MAN=$SHARE/man/man6/kelpo.6
warnings=$(groff -man -Tutf8 -ww -z "$MAN" 2>&1)
[ -z "$warnings" ] || fail "groff warns about kelpo.6: $warnings"
if command -v man >/dev/null 2>&1; then
    page=$(MANWIDTH=80 man --warnings -l "$MAN" 2>"$WORK/man.err") || fail "man -l kelpo.6 failed"
    [ -s "$WORK/man.err" ] && fail "man warns about kelpo.6: $(cat "$WORK/man.err")"
else
    page=$(groff -man -Tutf8 "$MAN" 2>/dev/null)
fi
grep -q '@' "$MAN" && fail "kelpo.6 still holds a placeholder: $(grep '@' "$MAN")"
for section in NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT 'EXIT STATUS'; do
    grep -q "^$section\$" <<<"$page" || fail "the manual page has no $section section"
done
for word in "$PREFIX/share/kelpo/data" XDG_DATA_HOME SDL_AUDIODRIVER SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_SOUNDFONTS SaveData.txt; do
    grep -qF -- "$word" <<<"$page" || fail "the manual page does not mention $word"
done

# ---- The installed game on a read-only data directory. ----------------------------------------
# Root writes through permission bits, so only a read-only mount makes the directory read-only
# for everyone; a private mount namespace keeps the mount from outliving this run. Where neither
# is allowed the rule is still covered by the unit tests (save_directory_test).
INSTALLED_DATA=$SHARE/kelpo/data
if ! unshare -m sh -c "mount --bind -o ro '$INSTALLED_DATA' '$INSTALLED_DATA'" 2>/dev/null; then
    echo "install: no private read-only mount here; the read-only run is left out" >&2
    echo "install: ok (files, programs, entry, icons, manual)"
    exit 0
fi
XDG=$WORK/xdg
mkdir -p "$XDG"
SHIPPED=$(cat "$INSTALLED_DATA/SaveData.txt")
unshare -m sh -c "mount --bind -o ro '$INSTALLED_DATA' '$INSTALLED_DATA' && exec env XDG_DATA_HOME='$XDG' \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '$ROOT/bin/kelpo' --data '$INSTALLED_DATA' --mute" \
    >"$WORK/game.out" 2>"$WORK/game.err" &
KELPO_PID=$!
said=
for _ in $(seq 1 100); do
    if grep -q 'saved games are kept in' "$WORK/game.err"; then said=1; break; fi
    kill -0 "$KELPO_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$KELPO_PID" 2>/dev/null || { cat "$WORK/game.err" >&2; fail "the installed game ended by itself"; }
stop_kelpo "$WORK/game.err"
[ -n "$said" ] || { cat "$WORK/game.err" >&2; fail "the game did not say where it keeps saved games"; }
[ "$(grep -c 'saved games are kept in' "$WORK/game.err")" -eq 1 ] || fail "the game said more than once where it saves"
grep -qxF "kelpo: saved games are kept in $XDG/kelpo" "$WORK/game.err" ||
    fail "the game named another place: $(cat "$WORK/game.err")"
[ -f "$XDG/kelpo/SaveData.txt" ] || fail "no save was seeded in $XDG/kelpo"
cmp -s "$XDG/kelpo/SaveData.txt" "$INSTALLED_DATA/SaveData.txt" || fail "the seeded save is not the shipped one"
[ "$(cat "$INSTALLED_DATA/SaveData.txt")" = "$SHIPPED" ] || fail "the shipped save was changed"

echo "install: ok (files, programs, entry, icons, manual, save on a read-only data directory)"
