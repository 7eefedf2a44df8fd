#!/usr/bin/env bash
# End-to-end check of auto-pause: when the game's window loses the keyboard focus during play,
# the pause menu opens exactly as Esc would open it (and the recording says Esc); at the title
# the focus changes nothing, and with --no-auto-pause play runs on. The focus is taken away by a
# second window (ImageMagick's display); the game's state is read from the dump that --record
# writes when SIGTERM ends it.
#
#   bash auto_pause.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Works on a copy of DATA_DIR; every wait has a timeout.
set -u

if [ $# -ne 2 ]; then
    echo "usage: bash auto_pause.sh KELPO_BINARY DATA_DIR" >&2
    exit 2
fi
KELPO=$1
DATA=$2

fail() {
    echo "auto_pause: FAIL: $*" >&2
    exit 1
}
note() { echo "auto_pause: $*"; }

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool display timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (xvfb, xauth, xdotool, imagemagick)"
    done
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    KELPO_E2E_INSIDE_XVFB=1 timeout -k 10 240 \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out"
    exit $status
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-pause.XXXXXX") || fail "cannot make a scratch directory"
KELPO_PID=
OTHER_PID=
cleanup() {
    [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null
    [ -n "$KELPO_PID" ] && kill -KILL "$KELPO_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$DATA" "$WORK/data"
export XDG_DATA_HOME=$WORK/xdg-data

# The other window, to take the focus: shown once, focused when wanted. It is the one window
# that was not there before it started.
BEFORE=" $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null | tr '\n' ' ') "
display -size 64x64 xc:white &
OTHER_PID=$!
OTHER=
for _ in $(seq 1 50); do
    for w in $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null); do
        case $BEFORE in *" $w "*) continue ;; esac
        OTHER=$w
    done
    [ -n "$OTHER" ] && break
    sleep 0.2
done
[ -n "$OTHER" ] || fail "the second window did not show"

# start CASE [OPTION]...: starts kelpo with a recording and waits for its window; sets WID.
start() {
    CASE=$1
    shift
    RECORD=$WORK/$CASE.events
    SDL_AUDIODRIVER=dummy "$KELPO" --data "$WORK/data" --scale 1 --record "$RECORD" "$@" >"$WORK/$CASE.out" 2>"$WORK/$CASE.err" &
    KELPO_PID=$!
    WID=
    for _ in $(seq 1 100); do
        kill -0 "$KELPO_PID" 2>/dev/null || { cat "$WORK/$CASE.err" >&2; fail "$CASE: kelpo ended before its window showed"; }
        for w in $(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null); do
            if timeout 2 xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 512x288'; then
                WID=$w
                break 2
            fi
        done
        sleep 0.2
    done
    [ -n "$WID" ] || fail "$CASE: no 512x288 window named Kelpo within 20 s"
    timeout 5 xdotool windowfocus --sync "$WID" || fail "$CASE: cannot give the window the keyboard focus"
    sleep 1.5
}
send() { timeout 5 xdotool "$@" || fail "$CASE: xdotool $* failed"; sleep 0.3; }

# From the title into day 1's play: the menu, a new game, the story skipped, the card and the
# opening shutter.
to_play() {
    send key Escape
    sleep 0.5
    send mousemove --window "$WID" 256 238
    send key Return
    sleep 1
    send key Return
    sleep 7
}

# Takes the focus away, then ends the game; sets SCENE from the state dump and ESCAPES to the
# number of Esc commands recorded after the focus went.
away_and_stop() {
    local before
    before=$(grep -c ' command 32771$' "$RECORD")
    timeout 5 xdotool windowfocus --sync "$OTHER" || fail "$CASE: cannot focus the other window"
    sleep 1.5
    kill -TERM "$KELPO_PID"
    for _ in $(seq 1 50); do kill -0 "$KELPO_PID" 2>/dev/null || break; sleep 0.2; done
    wait "$KELPO_PID"
    KELPO_PID=
    SCENE=$(sed -n 's/^CurrentScene = //p' "$RECORD.state")
    ESCAPES=$(($(grep -c ' command 32771$' "$RECORD") - before))
}

start in-play
to_play
away_and_stop
[ "$SCENE" = 11 ] || fail "$CASE: losing the focus in play left the game in scene '$SCENE', not the pause menu (11)"
[ "$ESCAPES" = 1 ] || fail "$CASE: $ESCAPES Esc commands recorded at the focus loss, not 1"
note "in play: the focus went, the pause menu opened (recorded as Esc)"

start at-title
send key Escape  # the title menu at once
away_and_stop
[ "$SCENE" = 1 ] || fail "$CASE: losing the focus at the title left scene '$SCENE', not the title (1)"
[ "$ESCAPES" = 0 ] || fail "$CASE: the focus loss at the title was delivered as Esc"
note "at the title: the focus changed nothing"

start no-auto-pause --no-auto-pause
to_play
away_and_stop
[ "$SCENE" = 0 ] || fail "$CASE: with --no-auto-pause the game is in scene '$SCENE', not play (0)"
[ "$ESCAPES" = 0 ] || fail "$CASE: with --no-auto-pause the focus loss was delivered as Esc"
note "--no-auto-pause: play ran on"

echo "auto_pause: ok"
