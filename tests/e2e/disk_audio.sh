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
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments disk_audio "$@"
CHECK=$(dirname "$KELPO")/kelpo-audio-check

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if outside_xvfb; then
    need_tools xvfb-run xauth xdotool timeout
    need_kelpo kelpo-audio-check
    [ -f "$DATA/Demo.bmp" ] && [ -f "$DATA/Kelpo3.mid" ] || fail "no generated data directory at $DATA"
    rerun_in_xvfb 1280x1024x24 200
    exit
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
make_scratch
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
    wait_for_window any "$ERR"
    focus_window
    sleep 1.5
}

key() { xdo key "$@"; }
hold() {  # hold KEY SECONDS
    xdo keydown "$1"
    sleep "$2"
    xdo keyup "$1"
}

stop() { stop_kelpo "$ERR"; }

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
