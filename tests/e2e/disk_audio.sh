#!/usr/bin/env bash
# End-to-end check of what the player hears: the real game under Xvfb with SDL's disk audio
# driver, which writes the mixed stream to a file instead of a sound device, and with the
# stream's time-stamps (KELPO_AUDIO_PROBE). xdotool takes it through the title and its menu, a
# new game, the story skipped, the day card and the shutter into a few seconds of play; then
# kelpo-audio-check analyses the written sound: no sample at full scale, every effect plainly
# audible over the music at its moment and out within one audio buffer and one tick of the
# tick that played it, the shop's tune heard, and silence after the game stops the story's
# tune for the day card.
#
# A second run names a soundfont that is not there: the game says so in one line on standard
# error, plays no music and still plays its effects.
#
#   bash disk_audio.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e); kelpo-audio-check is built beside kelpo. Every wait has a timeout.
set -u

if [ $# -ne 2 ]; then
    echo "usage: bash disk_audio.sh KELPO_BINARY DATA_DIR" >&2
    exit 2
fi
KELPO=$1
DATA=$2
CHECK=$(dirname "$KELPO")/kelpo-audio-check

fail() {
    echo "disk_audio: FAIL: $*" >&2
    exit 1
}
note() { echo "disk_audio: $*"; }

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (xvfb, xauth, xdotool)"
    done
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    [ -x "$CHECK" ] || fail "no kelpo-audio-check beside $KELPO"
    [ -f "$DATA/Demo.bmp" ] && [ -f "$DATA/Kelpo3.mid" ] || fail "no generated data directory at $DATA"
    KELPO_E2E_INSIDE_XVFB=1 timeout -k 10 200 \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out"
    exit $status
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-audio.XXXXXX") || fail "cannot make a scratch directory"
KELPO_PID=
cleanup() {
    if [ -n "$KELPO_PID" ] && kill -0 "$KELPO_PID" 2>/dev/null; then
        kill -KILL "$KELPO_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$DATA" "$WORK/data"  # the game may save; the build's data directory stays as it is

# start CASE [KELPO OPTION...]: starts kelpo writing its sound to $WORK/CASE.raw and waits for
# its window; sets WID.
start() {
    CASE=$1
    shift
    ERR=$WORK/$CASE.err
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$CASE.raw" KELPO_AUDIO_PROBE="$WORK/$CASE.probe" \
        "$KELPO" --data "$WORK/data" --scale 1 "$@" >"$WORK/$CASE.out" 2>"$ERR" &
    KELPO_PID=$!
    WID=
    for _ in $(seq 1 100); do
        kill -0 "$KELPO_PID" 2>/dev/null || { cat "$ERR" >&2; fail "$CASE: kelpo ended before its window showed"; }
        WID=$(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null | head -n 1)
        [ -n "$WID" ] && break
        sleep 0.2
    done
    [ -n "$WID" ] || { cat "$ERR" >&2; fail "$CASE: no window named Kelpo within 20 s"; }
    timeout 5 xdotool windowfocus --sync "$WID" || fail "$CASE: cannot give the window the keyboard focus"
    sleep 1.5
}

key() { timeout 5 xdotool key "$@" || fail "$CASE: xdotool key $* failed"; }
hold() {  # hold KEY SECONDS
    timeout 5 xdotool keydown "$1" || fail "$CASE: xdotool keydown $1 failed"
    sleep "$2"
    timeout 5 xdotool keyup "$1" || fail "$CASE: xdotool keyup $1 failed"
}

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

# The way through the game: the menu and its tune, the cursor moved twice, a new game (the
# story's tune), the story skipped (the tune stops for the day card), the card and the shutter,
# then play: walking, facing the kitchen and the tables, throwing.
play_through() {
    key Escape; sleep 2.5
    key Down; sleep 0.6
    key Up; sleep 1.5
    key Return; sleep 3
    key Return; sleep 7.5
    for _ in 1 2 3; do
        key Up; sleep 0.4
        hold space 0.3; sleep 0.6
        key Down; sleep 0.3
        hold space 0.4; sleep 0.8
        key Right; sleep 0.6
    done
    sleep 1
}

start music
play_through
stop
"$CHECK" "$WORK/music.raw" "$WORK/music.probe" >"$WORK/music.check" 2>&1
status=$?
cat "$WORK/music.check"
[ $status -eq 0 ] || fail "music: the written sound does not pass (see above)"
grep -q 'no soundfont' "$WORK/music.err" && { cat "$WORK/music.err" >&2; fail "music: no soundfont was found"; }
note "with music: $(grep -c '^effect' "$WORK/music.check") effects checked, $(grep '^latency' "$WORK/music.check")"

# No soundfont: one line on standard error, no music, the effects still there and on time.
start nofont --soundfont "$WORK/no such soundfont.sf2"
play_through
stop
[ "$(grep -c 'no soundfont' "$WORK/nofont.err")" -eq 1 ] ||
    { cat "$WORK/nofont.err" >&2; fail "nofont: 'no soundfont' not said exactly once"; }
"$CHECK" "$WORK/nofont.raw" "$WORK/nofont.probe" --no-music >"$WORK/nofont.check" 2>&1
status=$?
cat "$WORK/nofont.check"
[ $status -eq 0 ] || fail "nofont: the written sound does not pass (see above)"
note "without a soundfont: '$(grep 'no soundfont' "$WORK/nofont.err" | cut -c1-80)...'"

echo "disk_audio: ok"
