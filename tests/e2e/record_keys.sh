#!/usr/bin/env bash
# End-to-end check of the real window: starts kelpo under Xvfb with a recording, sends it keys
# and a mouse move with xdotool, takes a screenshot of the window, ends it with SIGTERM the way a
# desktop session would, and reads the recording back.
#
#   bash record_keys.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Every wait has a timeout; any failure ends the script with a message
# and a non-zero status. When DATA_DIR has no title pictures yet, a temporary data directory with
# two plain pictures stands in for it: the title screen needs nothing else.
set -u

if [ $# -ne 2 ]; then
    echo "usage: bash record_keys.sh KELPO_BINARY DATA_DIR" >&2
    exit 2
fi
KELPO=$1
DATA=$2

fail() {
    echo "record_keys: FAIL: $*" >&2
    exit 1
}

# ---- Outside Xvfb: check the tools, then run this same script inside a fresh X server. -------
if [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool import identify convert timeout; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (xvfb, xauth, xdotool, imagemagick)"
    done
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    KELPO_E2E_INSIDE_XVFB=1 timeout -k 10 150 \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$KELPO" "$DATA"
    status=$?
    [ $status -eq 124 ] && fail "timed out"
    exit $status
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-e2e.XXXXXX") || fail "cannot make a scratch directory"
KELPO_PID=
DISMISSER_PID=
cleanup() {
    [ -n "$DISMISSER_PID" ] && kill "$DISMISSER_PID" 2>/dev/null
    if [ -n "$KELPO_PID" ] && kill -0 "$KELPO_PID" 2>/dev/null; then
        kill -KILL "$KELPO_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# A 24-bit bitmap of one grey level: bmp FILE WIDTH HEIGHT LEVEL(0..255).
le16() { printf "$(printf '\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
bmp() {
    local file=$1 w=$2 h=$3 level=$4
    local size=$((((w * 3 + 3) / 4 * 4) * h))
    {
        printf 'BM'; le32 $((54 + size)); le32 0; le32 54
        le32 40; le32 "$w"; le32 "$h"; le16 1; le16 24; le32 0; le32 "$size"; le32 2835; le32 2835; le32 0; le32 0
        head -c "$size" /dev/zero | tr '\0' "$(printf '\\%03o' "$level")"
    } >"$file"
}

has_file() { [ -d "$1" ] && ls "$1" | grep -qix "$2"; }
if has_file "$DATA" demo.bmp && has_file "$DATA" black.bmp; then
    DATA_USED=$DATA
else
    echo "record_keys: $DATA has no title pictures; using two plain ones" >&2
    DATA_USED=$WORK/data
    mkdir -p "$DATA_USED"
    bmp "$DATA_USED/Demo.bmp" 1024 768 128
    bmp "$DATA_USED/Black.bmp" 512 288 0
fi

# Windows that were there before the game (the X server's own): never the game's.
BEFORE=" $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null | tr '\n' ' ') "

RECORD=$WORK/session.txt
SDL_AUDIODRIVER=dummy "$KELPO" --lang en --data "$DATA_USED" --scale 1 --record "$RECORD" >"$WORK/kelpo.log" 2>&1 &
KELPO_PID=$!

# The game's window: the visible one named Kelpo of 512 x 288 (a message box has the same name).
WID=
for _ in $(seq 1 100); do
    kill -0 "$KELPO_PID" 2>/dev/null || { cat "$WORK/kelpo.log" >&2; fail "kelpo ended before its window showed"; }
    for w in $(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null); do
        if timeout 2 xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 512x288'; then
            WID=$w
            break 2
        fi
    done
    sleep 0.2
done
[ -n "$WID" ] || { cat "$WORK/kelpo.log" >&2; fail "no 512x288 window named Kelpo within 20 s"; }

# Message boxes (a file the data directory lacks) would hold the game up: answer them. A box is
# any new window besides the game's (its caption is UTF-8 that xdotool cannot match by name).
(
    while sleep 0.5; do
        for w in $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null); do
            [ "$w" = "$WID" ] && continue
            case $BEFORE in *" $w "*) continue ;; esac
            echo "record_keys: answering a message box of the game" >&2
            timeout 2 xdotool key --window "$w" Return 2>/dev/null
        done
    done
) &
DISMISSER_PID=$!

timeout 5 xdotool windowfocus --sync "$WID" || fail "cannot give the window the keyboard focus"
sleep 1.5  # the first paint and the first title pictures

send() { timeout 5 xdotool "$@" || fail "xdotool $* failed"; sleep 0.3; }
# Esc brings the title menu up at once. The pointer then goes above the menu, so no item is
# highlighted and space and Enter choose nothing; the arrows only move the highlight.
send key Escape
sleep 0.5
send mousemove --window "$WID" 256 20
sleep 0.5
send key space
send key Return
send key Left
send key Up
send key Right
send key Down
send key ctrl+n
sleep 0.5

kill -0 "$KELPO_PID" 2>/dev/null || { cat "$WORK/kelpo.log" >&2; fail "kelpo ended while it was being played"; }

SHOT=$WORK/shot.png
timeout 10 import -window "$WID" "$SHOT" || fail "cannot take a screenshot of the window"
size=$(identify -format '%wx%h' "$SHOT") || fail "cannot read the screenshot"
[ "$size" = "512x288" ] || fail "the screenshot is $size, not 512x288"
mean=$(convert "$SHOT" -format '%[fx:int(mean*255)]' info:) || fail "cannot measure the screenshot"
[ "$mean" -gt 0 ] || fail "the window shows nothing but black"

kill -TERM "$KELPO_PID"
for _ in $(seq 1 50); do
    kill -0 "$KELPO_PID" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$KELPO_PID" 2>/dev/null && fail "kelpo did not end within 10 s of SIGTERM"
wait "$KELPO_PID"
status=$?
KELPO_PID=
[ $status -eq 0 ] || { cat "$WORK/kelpo.log" >&2; fail "kelpo ended with status $status after SIGTERM"; }

# ---- The recording. ---------------------------------------------------------------------------
[ -s "$RECORD" ] || fail "the recording is empty"
expect() { grep -Eq "$1" "$RECORD" || { cat "$RECORD" >&2; fail "the recording lacks: $2"; }; }
expect '^0 clock [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}$' "a clock line at 0"
expect '^[0-9]+ key-down 32$' "key-down 32 (space)"
expect '^[0-9]+ key-up 32$' "key-up 32 (space)"
for code in 37 38 39 40 13; do expect "^[0-9]+ key-down $code\$" "key-down $code"; done
expect '^[0-9]+ command 32771$' "command 32771 (Esc)"
expect '^[0-9]+ command 32782$' "command 32782 (Ctrl+N)"
expect '^[0-9]+ mouse-move 256 20$' "mouse-move 256 20"
if grep -Eq '^[0-9]+ key-down 27$' "$RECORD"; then
    cat "$RECORD" >&2
    fail "Esc reached the game as key-down 27"
fi
expect '^# recorded in English: replay it with kelpo-sim --lang en$' "the note that the session is English"
bad=$(grep -Evn '^(# recorded in English: replay it with kelpo-sim --lang en|[0-9]+ (key-down [0-9]+|key-up [0-9]+|command [0-9]+|mouse-move [0-9]+ [0-9]+|left-click [0-9]+ [0-9]+|right-click [0-9]+ [0-9]+|paint|clock [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}))$' "$RECORD")
[ -z "$bad" ] || fail "lines of the recording in no known form: $bad"
awk '/^#/ { next } $1 < last { exit 1 } { last = $1 }' "$RECORD" || fail "the tick counts of the recording go backwards"
# The first ticks ran before the keys: the Esc command came after tick 0.
awk '$2 == "command" && $3 == 32771 { exit ($1 > 0) ? 0 : 1 }' "$RECORD" || fail "no tick ran before Esc"

# ---- The replay: the simulator, given the recording, reaches the state the real game ended in.
STATE=$RECORD.state
[ -s "$STATE" ] || fail "the game wrote no state dump at its end"
ticks=$(sed -n '1s/^# after tick \([0-9][0-9]*\)$/\1/p' "$STATE")
[ -n "$ticks" ] || fail "the state dump does not say after which tick it was taken"
SIM=$(dirname "$KELPO")/kelpo-sim
timeout 60 "$SIM" --lang en --data "$DATA_USED" --script "$RECORD" --ticks "$ticks" --state "$ticks:$WORK/replayed.state" \
    || fail "the simulator could not replay the recording"
if ! diff <(tail -n +2 "$STATE") "$WORK/replayed.state" >"$WORK/state.diff"; then
    head -40 "$WORK/state.diff" >&2
    fail "the replay of the recording did not reach the real game's state"
fi

echo "record_keys: ok ($(wc -l <"$RECORD") events recorded, replayed to the same state after $ticks ticks)"
