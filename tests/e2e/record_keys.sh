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
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments record_keys "$@"

# ---- Outside Xvfb: check the tools, then run this same script inside a fresh X server. -------
if outside_xvfb; then
    need_tools xvfb-run xauth xdotool import identify convert timeout
    need_kelpo
    rerun_in_xvfb 1280x1024x24 150
    exit
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
make_scratch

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
note_windows_before

RECORD=$WORK/session.txt
SDL_AUDIODRIVER=dummy "$KELPO" --lang en --data "$DATA_USED" --scale 1 --record "$RECORD" >"$WORK/kelpo.log" 2>&1 &
KELPO_PID=$!

# The game's window: the visible one named Kelpo of 512 x 288 (a message box has the same name).
wait_for_window 512x288 "$WORK/kelpo.log"

# Message boxes (a file the data directory lacks) would hold the game up: answer them. A box is
# any new window besides the game's (its caption is UTF-8 that xdotool cannot match by name).
(
    while sleep 0.5; do
        for w in $(other_windows); do
            echo "record_keys: answering a message box of the game" >&2
            timeout 2 xdotool key --window "$w" Return 2>/dev/null
        done
    done
) &
kill_at_exit $!

focus_window
sleep 1.5  # the first paint and the first title pictures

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

shows_picture "$WORK/shot.png"
stop_kelpo "$WORK/kelpo.log"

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
ticks=$(state_tick "$STATE") || exit 1
replay_reaches_state --lang en --data "$DATA_USED" -- "$RECORD" "$STATE"

echo "record_keys: ok ($(wc -l <"$RECORD") events recorded, replayed to the same state after $ticks ticks)"
