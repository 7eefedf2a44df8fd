#!/usr/bin/env bash
# End-to-end check of what the real window presents. The game says, through KELPO_PRESENT_LOG,
# one line for every frame it presents ("TICKS whole|part PIXELS"); its tick count at the end
# comes from the state dump that --record writes on SIGTERM. So the checks count presents
# against ticks, never against the clock:
#   - the idle title: after the menu is drawn (tick 61) not one frame is presented while the
#     title waits, however many ticks run; the window then shows exactly the picture the
#     simulator draws for the same recording;
#   - played with keys (title menu, story, day card, shop, the volume indicator, pause menu),
#     then the window made larger by hand or fullscreen, then uncovered by an expose: through
#     the window's own image (the software choice) at scales 1, 2 (into fullscreen) and 3, and
#     through OpenGL at scale 1, with KELPO_PRESENT_CHECK on: every presented picture read back
#     (bars and indicator included) is what it should be; most presents upload less than the
#     whole frame; the indicator shows in the window and goes; the resize, the fullscreen switch
#     and the expose present all of it; and what the X server shows, in the pause menu after
#     presents of changed parts only and again after the resize or the switch, is the
#     simulator's frame for the same recording, scaled, with black bars;
#   - on a 16-bit display (an X server of its own), where the window's image is RGB565: the
#     story, the indicator and a resize, every presented picture read back as the game drew it.
#
#   bash presents.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Every wait has a timeout.
set -u

if [ $# -ne 2 ]; then
    echo "usage: bash presents.sh KELPO_BINARY DATA_DIR" >&2
    exit 2
fi
KELPO=$1
DATA=$2
SIM=$(dirname "$KELPO")/kelpo-sim

fail() {
    echo "presents: FAIL: $*" >&2
    exit 1
}
note() { echo "presents: $*"; }

if [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool import compare timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (xvfb, xauth, xdotool, imagemagick)"
    done
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    [ -x "$SIM" ] || fail "no kelpo-sim beside $KELPO"
    [ -f "$DATA/Demo.bmp" ] || fail "no generated data directory at $DATA"
    KELPO_E2E_INSIDE_XVFB=1 timeout -k 10 240 \
        xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out"
    [ $status -eq 0 ] || exit $status
    # A 16-bit display, where the window's image is RGB565: its own X server.
    KELPO_E2E_INSIDE_XVFB=depth16 timeout -k 10 50 \
        xvfb-run -a -s "-screen 0 1280x1024x16" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out at 16 bits"
    [ $status -eq 0 ] && echo "presents: ok"
    exit $status
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-presents.XXXXXX") || fail "cannot make a scratch directory"
KELPO_PID=
cleanup() {
    if [ -n "$KELPO_PID" ] && kill -0 "$KELPO_PID" 2>/dev/null; then kill -KILL "$KELPO_PID" 2>/dev/null; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$DATA" "$WORK/data"

# start CASE SCALE [KELPO OPTION...]: starts kelpo with a recording and the present log, and
# waits for its window; sets WID, LOG, ERR and RECORD.
start() {
    CASE=$1
    local scale=$2
    shift 2
    LOG=$WORK/$CASE.presents
    ERR=$WORK/$CASE.err
    RECORD=$WORK/$CASE.events
    XDG_CONFIG_HOME=$WORK/config-$CASE SDL_AUDIODRIVER=dummy KELPO_PRESENT_LOG="$LOG" KELPO_PRESENT_CHECK=1 \
        "$KELPO" --data "$WORK/data" --scale "$scale" --record "$RECORD" "$@" >"$WORK/$CASE.out" 2>"$ERR" &
    KELPO_PID=$!
    WID=
    for _ in $(seq 1 100); do
        kill -0 "$KELPO_PID" 2>/dev/null || { cat "$ERR" >&2; fail "$CASE: kelpo ended before its window showed"; }
        WID=$(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null | head -n 1)
        [ -n "$WID" ] && break
        sleep 0.2
    done
    [ -n "$WID" ] || { cat "$ERR" >&2; fail "$CASE: no window named Kelpo within 20 s"; }
}

send() { timeout 5 xdotool "$@" || fail "$CASE: xdotool $* failed"; sleep 0.3; }

# Ends the game as a desktop would; sets TICKS from the state dump.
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
    [ $status -eq 0 ] || { cat "$ERR" >&2; fail "$CASE: kelpo ended with status $status"; }
    TICKS=$(sed -n '1s/^# after tick \([0-9][0-9]*\)$/\1/p' "$RECORD.state")
    [ -n "$TICKS" ] || fail "$CASE: the state dump does not say how many ticks ran"
    [ -s "$LOG" ] || fail "$CASE: no present log"
    if grep -q 'present check' "$ERR"; then
        grep 'present check' "$ERR" | head -5 >&2
        fail "$CASE: a presented picture differs from the game's frame"
    fi
}

# ---- At 16 bits a pixel: the window's image is not XRGB8888, each row is converted. -----------
if [ "$KELPO_E2E_INSIDE_XVFB" = depth16 ]; then
    start depth-16 2 --renderer software
    timeout 5 xdotool windowfocus --sync "$WID" || fail "$CASE: cannot give the window the keyboard focus"
    sleep 1
    send key Escape           # the menu at once
    send key Return           # the story
    sleep 1
    send key F6               # the indicator
    sleep 1.5                 # and its going
    send windowsize "$WID" 1100 620
    sleep 1
    stop
    parts=$(grep -c ' part ' "$LOG")
    [ "$parts" -gt 5 ] || { cat "$LOG" >&2; fail "$CASE: only $parts presents of changed parts"; }
    note "$CASE: $(grep -vc '^#' "$LOG") presents ($parts of changed parts) into an RGB565 image, the indicator and a resize among them, every one as the game drew it"
    exit 0
fi

# ---- The idle title. --------------------------------------------------------------------------
start idle-title 1
sleep 14  # the opening pictures (3 s), then well over 5 s of the waiting menu (it waits 22 s)
timeout 10 import -window "$WID" "$WORK/idle.png" || fail "$CASE: cannot take a screenshot"
stop
menuTick=61
[ "$TICKS" -ge $((menuTick + 100)) ] || fail "$CASE: only $TICKS ticks ran; the machine is too slow for this check"
[ "$TICKS" -lt 500 ] || fail "$CASE: $TICKS ticks ran: the attract animation had begun"
grep -q "^$menuTick part " "$LOG" || { cat "$LOG" >&2; fail "$CASE: the menu was not presented at tick $menuTick"; }
# An expose (none comes under a bare X server, but a desktop may send one) is the window system's
# own request for the whole frame; anything else after the menu is a present for nothing.
after=$(awk -v m=$menuTick '$1 !~ /^#/ && $1 > m && $2 != "whole"' "$LOG" | wc -l)
[ "$after" -eq 0 ] || { cat "$LOG" >&2; fail "$CASE: $after frames presented at the idle title after the menu"; }
exposes=$(grep -c ' paint$' "$RECORD")
wholes=$(awk -v m=$menuTick '$1 !~ /^#/ && $1 > m && $2 == "whole"' "$LOG" | wc -l)
[ "$wholes" -le "$exposes" ] || { cat "$LOG" >&2; fail "$CASE: $wholes whole frames after the menu for $exposes exposes"; }
# What the screen shows is the game's own picture at that tick, replayed in the language the game
# chose from the locale (the title's pictures differ by language), as the recording says.
lang=ja
grep -q '^# recorded in English' "$RECORD" && lang=en
timeout 60 "$SIM" --lang $lang --data "$WORK/data" --script "$RECORD" --ticks "$TICKS" --shot "$TICKS:$WORK/idle-sim.png" \
    >/dev/null 2>&1 || fail "$CASE: the simulator could not replay the recording"
differ=$(compare -metric AE "$WORK/idle.png" "$WORK/idle-sim.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "$CASE: the window shows $differ pixels unlike the simulator's picture"
note "idle title: $(grep -vc '^#' "$LOG") presents in $TICKS ticks, none after the menu (tick $menuTick); the window shows the game's picture"

# ---- Played with keys, then uncovered. --------------------------------------------------------
# pixel PNG X Y: the colour of one pixel, as six hex digits.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null; }

# matches_game SHOT PNG: whether the window's picture SHOT (taken with import, from the X server)
# is the simulator's frame PNG scaled up by the largest whole number that fits SHOT's size,
# centred, with black bars around it. So every part the game sent on, scaled and placed, reached
# the screen, and nothing else did.
matches_game() {
    local size w h scale
    size=$(identify -format '%w %h' "$1") || return 1
    read -r w h <<<"$size"
    scale=$((w / 512 < h / 288 ? w / 512 : h / 288))
    convert "$2" -filter point -resize "$((512 * scale))x$((288 * scale))!" -background black -gravity center \
        -extent "${w}x${h}" "$WORK/$CASE-want.png" || return 1
    local differ
    differ=$(compare -metric AE "$1" "$WORK/$CASE-want.png" null: 2>&1) || true
    [ "$differ" = 0 ] || { echo "$differ pixels differ at ${w}x${h} (scale $scale)" >&2; return 1; }
}

# The tick after the last present so far.
presented_tick() { awk '!/^#/ { t = $1 } END { print t + 1 }' "$LOG"; }

# played CASE SCALE resize|fullscreen [KELPO OPTION...]: plays through the title menu, the story
# and the day card into the shop; F6 shows the volume indicator, which must show in the window
# and go; the pause menu; then the window is made larger by hand (the picture stays at its
# scale, with bars) or F11 makes it fullscreen (the largest scale that fits, with bars): either
# must present the whole frame, and what the X server then shows must be the game's own picture.
# Last, an unmap and a map: the expose presents all of it.
played() {
    local scale=$2 change=$3
    # The pointer out of the way, in a corner of the screen: over the picture it would move the
    # menus' highlight as the window grows under it.
    timeout 5 xdotool mousemove 0 0 || fail "$1: cannot move the pointer"
    start "$1" "$2" "${@:4}"
    timeout 5 xdotool windowfocus --sync "$WID" || fail "$CASE: cannot give the window the keyboard focus"
    sleep 1
    send key Escape           # the menu at once
    sleep 0.5
    send key Down
    send key Down
    send key Up
    send key Up               # back on a new game
    send key Return           # the story
    sleep 2
    send key Return           # day 1's card
    sleep 4                   # the card and the opening shutter
    for _ in 1 2; do
        send keydown Left; sleep 0.6; send keyup Left
        send keydown Right; sleep 0.6; send keyup Right
    done
    send key F6               # the music up (it is at 100 already): the indicator, for a second
    timeout 10 import -window "$WID" "$WORK/$CASE-indicator.png" || fail "$CASE: cannot take a screenshot"
    sleep 1.5
    timeout 10 import -window "$WID" "$WORK/$CASE-after.png" || fail "$CASE: cannot take a screenshot"
    local band gone
    band=$(pixel "$WORK/$CASE-indicator.png" $((10 * scale)) $((10 * scale)))
    gone=$(pixel "$WORK/$CASE-after.png" $((10 * scale)) $((10 * scale)))
    [ "$band" = 202020 ] || fail "$CASE: no volume indicator over the picture after F6 (pixel $band)"
    [ "$gone" != 202020 ] || fail "$CASE: the volume indicator did not go"
    send key Escape           # the pause menu
    sleep 0.5
    send key Down
    send key Up
    sleep 0.5
    # The pause menu stands still: a picture taken in it is the frame as the last present left
    # it, at the tick of that present (and its events) and the next.
    local paused larger
    paused=$(presented_tick)
    timeout 10 import -window "$WID" "$WORK/$CASE-paused.png" || fail "$CASE: cannot take a screenshot"
    local before changed
    before=$(grep -c ' whole ' "$LOG")
    if [ "$change" = fullscreen ]; then
        send key F11
        # No window manager here: SDL takes the window as fullscreen, and the test does what a
        # window manager would, laying the window over the whole screen.
        send windowmove "$WID" 0 0
        send windowsize "$WID" 1920 1080
    else
        send windowsize "$WID" $((512 * scale + 64)) $((288 * scale + 40))
    fi
    sleep 1
    changed=$(grep -c ' whole ' "$LOG")
    [ "$changed" -gt "$before" ] || { tail "$LOG" >&2; fail "$CASE: the $change did not present the whole frame"; }
    larger=$(presented_tick)
    timeout 10 import -window "$WID" "$WORK/$CASE-larger.png" || fail "$CASE: cannot take a screenshot"
    send windowunmap --sync "$WID"
    send windowmap --sync "$WID"
    sleep 1
    local exposed
    exposed=$(grep -c ' whole ' "$LOG")
    stop
    [ "$exposed" -gt "$changed" ] || { tail "$LOG" >&2; fail "$CASE: the expose did not present the whole frame"; }
    local all part small
    all=$(grep -vc '^#' "$LOG")
    part=$(grep -c ' part ' "$LOG")
    small=$(awk '$2 == "part" && $3 < 147456' "$LOG" | wc -l)
    [ "$small" -gt 0 ] || fail "$CASE: no present uploaded less than the whole frame"
    local lang=ja
    grep -q '^# recorded in English' "$RECORD" && lang=en
    timeout 60 "$SIM" --lang $lang --data "$WORK/data" --script "$RECORD" --ticks "$TICKS" \
        --shot "$paused:$WORK/$CASE-sim-paused.png" --shot "$larger:$WORK/$CASE-sim-larger.png" >/dev/null 2>&1 ||
        fail "$CASE: the simulator could not replay the recording"
    # Changed parts only since the shop opened (and the indicator's going): all of them reached
    # the screen.
    matches_game "$WORK/$CASE-paused.png" "$WORK/$CASE-sim-paused.png" ||
        fail "$CASE: in the pause menu the window does not show the game's picture"
    matches_game "$WORK/$CASE-larger.png" "$WORK/$CASE-sim-larger.png" ||
        fail "$CASE: after the $change the window does not show the game's picture with black bars"
    note "$CASE: $all presents in $TICKS ticks ($part of changed parts, $small of them less than the frame), $(head -1 "$LOG" | sed 's/^# //'), every one as the game drew it; the indicator came and went; after the $change the screen shows the game's picture with bars"
}
played software-scale-1 1 resize --renderer software
played software-scale-2 2 fullscreen --renderer software
played software-scale-3 3 resize --renderer software
played opengl-scale-1 1 resize --renderer opengl
