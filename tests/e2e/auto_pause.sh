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
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments auto_pause "$@"

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if outside_xvfb; then
    need_tools xvfb-run xauth xdotool display timeout
    need_kelpo
    rerun_in_xvfb 1280x1024x24 240
    exit
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
make_scratch
cp -r "$DATA" "$WORK/data"
export XDG_DATA_HOME=$WORK/xdg-data

# The other window, to take the focus: shown once, focused when wanted. It is the one window
# that was not there before it started.
note_windows_before
display -size 64x64 xc:white &
kill_at_exit $!
find_box 10
OTHER=$box
[ -n "$OTHER" ] || fail "the second window did not show"

# start CASE [OPTION]...: starts kelpo with a recording and waits for its window; sets WID.
start() {
    CASE=$1
    shift
    RECORD=$WORK/$CASE.events
    SDL_AUDIODRIVER=dummy "$KELPO" --data "$WORK/data" --scale 1 --record "$RECORD" "$@" >"$WORK/$CASE.out" 2>"$WORK/$CASE.err" &
    KELPO_PID=$!
    wait_for_window 512x288 "$WORK/$CASE.err"
    focus_window
    sleep 1.5
}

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
    stop_kelpo "$WORK/$CASE.err"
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
