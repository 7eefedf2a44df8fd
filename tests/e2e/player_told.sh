#!/usr/bin/env bash
# End-to-end checks that what goes wrong for the player is told where the player looks: without a
# display the reason is the first line printed, before any sound library's complaint; without
# the fonts the game's message box names the missing face, once, and the game goes on; F12 shows
# the screenshot's file name (or why there is none) over the picture; a scale too large for the
# screen, from the command line or the settings file, gives the largest window that fits and
# says so, and the settings file keeps the player's own line; a broken gamecontrollerdb.txt is
# named with its first bad line.
#
#   bash player_told.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Works on a copy of DATA_DIR; every wait has a timeout. The screen is
# 1280 x 720, on which a scale of 2 is the largest that fits.
set -u

if [ $# -ne 2 ]; then
    echo "usage: bash player_told.sh KELPO_BINARY DATA_DIR" >&2
    exit 2
fi
KELPO=$1
DATA=$2

fail() {
    echo "player_told: FAIL: $*" >&2
    exit 1
}
note() { echo "player_told: $*"; }

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool import convert timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (xvfb, xauth, xdotool, imagemagick)"
    done
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    [ -f "$DATA/Demo.bmp" ] || fail "no generated data directory at $DATA"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-told.XXXXXX") || fail "cannot make a scratch directory"
    trap 'rm -rf "$WORK"' EXIT

    # No display, and no sound driver named: SDL tries the machine's sound (here none, which
    # the sound library complains of at length) and the window systems (the Wayland library
    # complains of no runtime directory). The reason is the first line printed, on either stream.
    cp -r "$DATA" "$WORK/data"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR timeout -k 5 30 \
        "$KELPO" --data "$WORK/data" >"$WORK/nodisplay.out" 2>&1
    status=$?
    [ $status -eq 1 ] || { cat "$WORK/nodisplay.out" >&2; fail "without a display kelpo ended with $status, not 1"; }
    first=$(head -1 "$WORK/nodisplay.out")
    case $first in
    "kelpo: cannot open a window: "*) ;;
    *) cat "$WORK/nodisplay.out" >&2; fail "without a display the first line printed is not the reason: '$first'" ;;
    esac
    note "no display: the first of $(wc -l <"$WORK/nodisplay.out") lines is '$first'"

    KELPO_E2E_INSIDE_XVFB=1 timeout -k 10 250 \
        xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out"
    exit $status
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-told.XXXXXX") || fail "cannot make a scratch directory"
KELPO_PID=
cleanup() {
    if [ -n "$KELPO_PID" ] && kill -0 "$KELPO_PID" 2>/dev/null; then
        kill -KILL "$KELPO_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$DATA" "$WORK/data"

# Windows that were there before the game (the X server's own): never the game's.
BEFORE=" $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null | tr '\n' ' ') "

# start CASE SIZE [VAR=VALUE | -u VAR]... -- [ARGUMENT]...: starts kelpo on the data copy with
# that environment and those arguments, and waits for its window of SIZE (512x288); sets WID.
start() {
    CASE=$1
    local size=$2
    shift 2
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    OUT=$WORK/$CASE.out
    ERR=$WORK/$CASE.err
    env SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config-$CASE" "${envs[@]}" \
        "$KELPO" --data "$WORK/data" "$@" >"$OUT" 2>"$ERR" &
    KELPO_PID=$!
    WID=
    for _ in $(seq 1 100); do
        kill -0 "$KELPO_PID" 2>/dev/null || { cat "$ERR" >&2; fail "$CASE: kelpo ended before its window showed"; }
        for w in $(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null); do
            if timeout 2 xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $size\$"; then
                WID=$w
                break 2
            fi
        done
        sleep 0.2
    done
    [ -n "$WID" ] || {
        cat "$ERR" >&2
        timeout 2 xdotool search --onlyvisible --name '^Kelpo$' getwindowgeometry %@ >&2
        fail "$CASE: no $size window named Kelpo within 20 s"
    }
    timeout 5 xdotool windowfocus --sync "$WID" || fail "$CASE: cannot give the window the keyboard focus"
    sleep 1.5  # the first paint and the first title pictures
}

send() { timeout 5 xdotool "$@" || fail "$CASE: xdotool $* failed"; sleep 0.3; }

# The windows besides the game's and the X server's own, one a line.
other_windows() {
    for w in $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null); do
        [ "$w" = "$WID" ] && continue
        case $BEFORE in *" $w "*) continue ;; esac
        echo "$w"
    done
}

# Waits up to 5 s for a window besides the game's; sets box (or leaves it empty).
find_box() {
    box=
    for _ in $(seq 1 25); do
        box=$(other_windows | head -1)
        [ -n "$box" ] && return
        sleep 0.2
    done
}

close_box() {
    timeout 5 xdotool windowfocus --sync "$box" >/dev/null 2>&1
    timeout 5 xdotool key --window "$box" Return >/dev/null 2>&1
    sleep 0.5
}

# Ends the game the way a desktop session would; it must end cleanly.
stop() {
    kill -TERM "$KELPO_PID"
    for _ in $(seq 1 50); do
        kill -0 "$KELPO_PID" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$KELPO_PID" 2>/dev/null && fail "$CASE: kelpo did not end within 10 s of SIGTERM"
    wait "$KELPO_PID"
    local status=$?
    KELPO_PID=
    [ $status -eq 0 ] || { cat "$ERR" >&2; fail "$CASE: kelpo ended with status $status after SIGTERM"; }
}

# band SHOT: the width of the indicator's dark band at the top left of the picture, or 0 when
# there is none: the run of the band's colour, 202020, from x 8 along row 10, above the letters.
band() {
    convert "$1" -crop 512x1+0+10 +repage -depth 8 txt:- |
        awk -F'[,: ]+' '$1 !~ /^[0-9]+$/ { next }
                        $1 >= 8 && !done { if (/#202020/) n++; else done = 1 }
                        END { print n + 0 }'
}

# ink SHOT WIDTH: the white pixels (the letters) inside the band of that width.
ink() {
    convert "$1" -crop "$2x22+8+8" +repage -depth 8 txt:- | grep -c '#FFFFFF'
}

# ---- No fonts: fontconfig knows no font at all. ------------------------------------------------
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fc-cache</cachedir></fontconfig>\n' "$WORK" >"$WORK/no-fonts.conf"
start no-fonts 512x288 FONTCONFIG_FILE="$WORK/no-fonts.conf" LC_ALL=ja_JP.UTF-8 -- --scale 1
# box_names FACE: a box stands, its copy on standard error names FACE in Japanese, and OK
# takes it away (the next face's box may follow it at once) with the game going on.
box_names() {
    find_box
    [ -n "$box" ] || { cat "$ERR" >&2; fail "$CASE: no message box said that $1 is missing (xfonts-base installed?)"; }
    grep -q "^Kelpo: フォント $1 が見つからないか開けないため" "$ERR" ||
        { cat "$ERR" >&2; fail "$CASE: the box's copy on standard error does not name $1 in Japanese"; }
    local said
    said=$(grep -c '^Kelpo: ' "$ERR")
    close_box
    # A box that stands after OK must be the next one (X may give it the same window id).
    [ -z "$(other_windows)" ] || [ "$(grep -c '^Kelpo: ' "$ERR")" -gt "$said" ] ||
        { cat "$ERR" >&2; fail "$CASE: the box did not go with OK"; }
    kill -0 "$KELPO_PID" 2>/dev/null || { cat "$ERR" >&2; fail "$CASE: the game ended after the message"; }
    timeout 5 xdotool windowfocus --sync "$WID" || fail "$CASE: cannot give the window the keyboard focus again"
}
# The desktop looks its faces up while the title stands idle (the text layer's warm-up), so
# both boxes come at the title, IPAMincho's first, before anything is drawn in either face.
box_names IPAMincho
box_names IPAGothic
send key Escape                          # the title menu
sleep 0.5
send mousemove --window "$WID" 256 238   # the pointer on the first item, a new game
send key Return                          # the story: the first text, in IPAGothic
sleep 1
send key Return                          # day 1's card, in IPAMincho
sleep 4                                  # the card and the opening shutter
send key Escape                          # the pause menu: both faces again, no box
sleep 1.5
[ -z "$(other_windows)" ] || fail "$CASE: a second box for a face"
[ "$(grep -c '^Kelpo: ' "$ERR")" -eq 2 ] || { cat "$ERR" >&2; fail "$CASE: not one box for each face"; }
stop
note "no fonts: one box for IPAMincho, one for IPAGothic, and the game went on"

# ---- F12: the file's name over the picture, then gone; and why, where no picture is written. ----
start screenshot 512x288 XDG_PICTURES_DIR="$WORK/pictures" LC_ALL=ja_JP.UTF-8 -- --scale 1
send key Escape
sleep 0.5
timeout 10 import -window "$WID" "$WORK/before.png" || fail "$CASE: cannot take a screenshot"
send key F12
timeout 10 import -window "$WID" "$WORK/named.png" || fail "$CASE: cannot take a screenshot"
sleep 3
timeout 10 import -window "$WID" "$WORK/gone.png" || fail "$CASE: cannot take a screenshot"
stop
shot=$(ls "$WORK/pictures"/kelpo-*.png 2>/dev/null | head -1)
[ -n "$shot" ] || { cat "$ERR" >&2; fail "$CASE: F12 wrote no picture"; }
# "スクリーンショット kelpo-YYYYMMDD-HHMMSS.png": 18 bytes, a blank and the name, 8 pixels a
# byte, and 6 pixels either side.
name=$(basename "$shot")
want=$(((18 + 1 + ${#name}) * 8 + 12))
[ "$(band "$WORK/before.png")" -eq 0 ] || fail "$CASE: a band before F12"
got=$(band "$WORK/named.png")
[ "$got" -eq "$want" ] || fail "$CASE: after F12 the band is $got pixels wide, not the $want of '$name'"
[ "$(ink "$WORK/named.png" "$want")" -gt 100 ] || fail "$CASE: no letters in the band"
[ "$(band "$WORK/gone.png")" -eq 0 ] || fail "$CASE: the file's name did not go"
note "F12: '$name' shown in a band of $got pixels, then gone"

# A pictures folder that cannot be made (a file stands where its parent would be).
touch "$WORK/a-file"
start no-screenshot 512x288 XDG_PICTURES_DIR="$WORK/a-file/pictures" LC_ALL=en_US.UTF-8 -- --scale 1
send key Escape
sleep 0.5
send key F12
timeout 10 import -window "$WID" "$WORK/failed.png" || fail "$CASE: cannot take a screenshot"
stop
grep -q '^kelpo: no screenshot: cannot make .*: Not a directory$' "$ERR" || { cat "$ERR" >&2; fail "$CASE: the reason is not on standard error"; }
want=$(((14 + 1 + 15) * 8 + 12))  # "No screenshot:", a blank, "Not a directory"
got=$(band "$WORK/failed.png")
[ "$got" -eq "$want" ] || fail "$CASE: the band is $got pixels wide, not the $want of the reason"
note "F12 without a pictures folder: the reason shown in a band of $got pixels"

# ---- A scale too large for the screen. -----------------------------------------------------------
start scale-16 1024x576 -- --scale 16
stop
grep -qx 'kelpo: --scale 16 does not fit this screen: 2 is the largest that does' "$ERR" ||
    { cat "$ERR" >&2; fail "$CASE: the capped scale was not said"; }
[ "$(grep -c 'does not fit' "$ERR")" -eq 1 ] || fail "$CASE: said more than once"
note "--scale 16: a 1024x576 window, '$(grep 'does not fit' "$ERR")'"

# The settings file's scale, and beside it a gamecontrollerdb.txt that is no list of mappings.
conf_dir=$WORK/config-scale-file/kelpo
mkdir -p "$conf_dir"
printf '# mine\nscale = 16\n' >"$conf_dir/kelpo.conf"
cp "$conf_dir/kelpo.conf" "$WORK/conf.before"
printf '# my pads\n03000000de2800000112000001000000,Pad,a:b0,platform:Linux,\nthis is no mapping\n{"json": true}\n' \
    >"$conf_dir/gamecontrollerdb.txt"
start scale-file 1024x576 --
send key F5   # a setting the game writes back, beside the scale it must not
sleep 0.5
stop
grep -qxF "kelpo: $conf_dir/kelpo.conf: scale = 16 does not fit this screen: 2 is the largest that does" "$ERR" ||
    { cat "$ERR" >&2; fail "$CASE: the settings file's capped scale was not said"; }
grep -q '^scale = 16$' "$conf_dir/kelpo.conf" || { cat "$conf_dir/kelpo.conf" >&2; fail "$CASE: the capped scale was written back"; }
grep -q '^music-volume = 90$' "$conf_dir/kelpo.conf" || { cat "$conf_dir/kelpo.conf" >&2; fail "$CASE: F5 was not kept"; }
[ "$(grep -c '^scale' "$conf_dir/kelpo.conf")" -eq 1 ] || fail "$CASE: a second scale line"
note "settings file's scale = 16: a 1024x576 window, the file's line kept"
grep -qF "kelpo: $conf_dir/gamecontrollerdb.txt:3: not a controller mapping SDL can use" "$ERR" ||
    { cat "$ERR" >&2; fail "$CASE: the broken controller mappings were not said"; }
[ "$(grep -c 'controller mapping' "$ERR")" -eq 1 ] || fail "$CASE: more than one line on the mappings"
note "gamecontrollerdb.txt: '$(grep 'controller mapping' "$ERR")'"

echo "player_told: ok"
