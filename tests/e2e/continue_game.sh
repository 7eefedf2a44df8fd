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

if [ $# -ne 2 ]; then
    echo "usage: bash continue_game.sh KELPO_BINARY DATA_DIR" >&2
    exit 2
fi
KELPO=$1
DATA=$2
SIM=$(dirname "$KELPO")/kelpo-sim

fail() {
    echo "continue_game: FAIL: $*" >&2
    exit 1
}

# ---- Outside Xvfb: check the tools, then run this same script inside a fresh X server. -------
if [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool import compare timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (xvfb, xauth, xdotool, imagemagick)"
    done
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    [ -x "$SIM" ] || fail "no kelpo-sim beside $KELPO"
    [ -f "$DATA/Dat12.dat" ] || fail "no generated data directory at $DATA"
    KELPO_E2E_INSIDE_XVFB=1 timeout -k 10 150 \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out"
    exit $status
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-continue.XXXXXX") || fail "cannot make a scratch directory"
KELPO_PID=
cleanup() {
    if [ -n "$KELPO_PID" ] && kill -0 "$KELPO_PID" 2>/dev/null; then kill -KILL "$KELPO_PID" 2>/dev/null; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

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

WID=
for _ in $(seq 1 100); do
    kill -0 "$KELPO_PID" 2>/dev/null || { cat "$WORK/kelpo.err" >&2; fail "kelpo ended before its window showed"; }
    for w in $(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null); do
        if timeout 2 xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 512x288'; then
            WID=$w
            break 2
        fi
    done
    sleep 0.1
done
[ -n "$WID" ] || { cat "$WORK/kelpo.err" >&2; fail "no 512x288 window named Kelpo within 10 s"; }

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
kill -TERM "$KELPO_PID"
for _ in $(seq 1 50); do
    kill -0 "$KELPO_PID" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$KELPO_PID" 2>/dev/null && fail "kelpo did not end within 10 s of SIGTERM"
wait "$KELPO_PID"
status=$?
KELPO_PID=
[ $status -eq 0 ] || { cat "$WORK/kelpo.err" >&2; fail "kelpo ended with status $status after SIGTERM"; }

STATE=$RECORD.state
[ -s "$STATE" ] || fail "the game wrote no state dump at its end"
for line in 'CurrentDay = 12' 'Score = 86500' 'UnhappyCount = 2' 'UnhappyLimit = 5'; do
    grep -qx "$line" "$STATE" || { grep -E '^(CurrentScene|CurrentDay|Score|Unhappy)' "$STATE" >&2; fail "the state at the end lacks: $line"; }
done
ticks=$(sed -n '1s/^# after tick \([0-9][0-9]*\)$/\1/p' "$STATE")
[ -n "$ticks" ] || fail "the state dump does not say after which tick it was taken"
timeout 60 "$SIM" --data "$WORK/data" --continue --script "$RECORD" --ticks "$ticks" \
    --state "$ticks:$WORK/replayed.state" >"$WORK/sim.out" 2>&1 \
    || { cat "$WORK/sim.out" >&2; fail "the simulator could not replay the recording with --continue"; }
if ! diff <(tail -n +2 "$STATE") "$WORK/replayed.state" >"$WORK/state.diff"; then
    head -40 "$WORK/state.diff" >&2
    fail "the replay with --continue did not reach the real game's state"
fi
cmp -s "$WORK/save.before" "$WORK/data/SaveData.txt" || fail "the save was changed"
[ -e "$WORK/data/SaveData.txt.new" ] && fail "a new save was left beside the old one"

echo "continue_game: ok (the saved day's card shown; after $ticks ticks the state of day 12, replayed alike)"
