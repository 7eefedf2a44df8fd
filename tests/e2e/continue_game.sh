#!/usr/bin/env bash
# End-to-end check of --continue in the real window: with a saved game of day 12 in a data
# directory of its own, `kelpo --continue` shows that day's card first, exactly as the simulator
# draws it after `kelpo-sim --continue`; ended with SIGTERM, its state dump says day 12 with the
# saved score, and the simulator replaying the recording with --continue reaches the same state.
# The save is left as it was.
#
#   bash continue_game.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Every wait has a timeout; any failure ends the script with a message
# and a non-zero status.
set -u
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments continue_game "$@"
SIM=$(dirname "$KELPO")/kelpo-sim

# ---- Outside Xvfb: check the tools, then run this same script inside a fresh X server. -------
if outside_xvfb; then
    need_tools xvfb-run xauth xdotool import compare timeout
    need_kelpo kelpo-sim
    [ -f "$DATA/Dat12.dat" ] || fail "no generated data directory at $DATA"
    rerun_in_xvfb 1280x1024x24 150
    exit
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
make_scratch

# A writable data directory named with --data keeps its own save: this one, of day 12.
cp -r "$DATA" "$WORK/data" || fail "cannot copy the data directory"
printf '12\n86500\n2\n5\n08/15 21:05\n' >"$WORK/data/SaveData.txt"
cp "$WORK/data/SaveData.txt" "$WORK/save.before"

# The card the simulator draws right after loading the save.
timeout 60 "$SIM" --data "$WORK/data" --continue --shot "0:$WORK/card-sim.png" >"$WORK/sim.out" 2>&1 \
    || { cat "$WORK/sim.out" >&2; fail "kelpo-sim --continue failed"; }

RECORD=$WORK/session.txt
SDL_AUDIODRIVER=dummy "$KELPO" --lang ja --data "$WORK/data" --scale 1 --continue --record "$RECORD" \
    >"$WORK/kelpo.out" 2>"$WORK/kelpo.err" &
KELPO_PID=$!

wait_for_window 512x288 "$WORK/kelpo.err" 10

# The card stays for 40 ticks of 50 ms from the window's first expose: a screenshot taken in that
# time shows it. Screenshots are taken until one equals the simulator's card (the window may be
# blank for a moment before its first present); none in 10 s is a failure.
matched=
differ=
for _ in $(seq 1 50); do
    if timeout 5 import -window "$WID" "$WORK/shot.png" 2>/dev/null; then
        differ=$(compare -metric AE "$WORK/shot.png" "$WORK/card-sim.png" null: 2>&1) || true
        [ "$differ" = 0 ] && { matched=1; break; }
    fi
    sleep 0.1
done
[ -n "$matched" ] || fail "the window never showed the saved day's card as the simulator draws it ($differ pixels differ at the last look)"

sleep 1
stop_kelpo "$WORK/kelpo.err"

STATE=$RECORD.state
[ -s "$STATE" ] || fail "the game wrote no state dump at its end"
for line in 'CurrentDay = 12' 'Score = 86500' 'UnhappyCount = 2' 'UnhappyLimit = 5'; do
    grep -qx "$line" "$STATE" || { grep -E '^(CurrentScene|CurrentDay|Score|Unhappy)' "$STATE" >&2; fail "the state at the end lacks: $line"; }
done
ticks=$(state_tick "$STATE") || exit 1
replay_reaches_state --data "$WORK/data" --continue -- "$RECORD" "$STATE"
cmp -s "$WORK/save.before" "$WORK/data/SaveData.txt" || fail "the save was changed"
[ -e "$WORK/data/SaveData.txt.new" ] && fail "a new save was left beside the old one"

echo "continue_game: ok (the saved day's card shown; after $ticks ticks the state of day 12, replayed alike)"
