# The scaffolding every end-to-end script in tests/e2e shares: its arguments, its failures, the
# tools it needs, the run of itself inside a fresh Xvfb, the scratch folder, and the game's
# window found, focused, played with xdotool and ended. Each script sources this file first:
#
#   source "$(dirname "$0")/lib/e2e.bash"
#   e2e_arguments NAME "$@"
#
# It lives in lib/ and is not named *.sh, so tests/CMakeLists.txt does not take it for a test.
# What differs between the scripts (screen sizes, timeouts, the window's size, the game's
# environment) is passed in as arguments; the variables it sets are named where they are set.

# e2e_arguments NAME KELPO DATA: called first by every script with its own arguments. NAME leads
# every message; sets KELPO and DATA, or ends with the usage and status 2.
e2e_arguments() {
    E2E_NAME=$1
    shift
    if [ $# -ne 2 ]; then
        echo "usage: bash $E2E_NAME.sh KELPO_BINARY DATA_DIR" >&2
        exit 2
    fi
    KELPO=$1
    DATA=$2
    KELPO_PID=
    E2E_OTHER_PIDS=
    CASE=
}

# Ends the script with a failure; called by the scripts and by everything below. Inside a
# function run by a case, CASE (when set) tells which case failed.
fail() {
    echo "$E2E_NAME: FAIL: $*" >&2
    exit 1
}

# A line of what was seen, for the log of a passing run.
note() { echo "$E2E_NAME: $*"; }

# need_tools TOOL...: called outside Xvfb before anything runs; fails naming the first tool that
# is not installed and the Debian package that brings it.
need_tools() {
    local tool package
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 && continue
        case $tool in
        xvfb-run) package=xvfb ;;
        import | compare | convert | identify | display) package=imagemagick ;;
        timeout) package=coreutils ;;
        *) package=$tool ;;
        esac
        fail "$tool is not installed (package $package)"
    done
}

# need_kelpo [PROGRAM...]: called outside Xvfb; the game's binary KELPO must be there, and each
# PROGRAM of the build (kelpo-sim, kelpo-audio-check) beside it.
need_kelpo() {
    [ -x "$KELPO" ] || fail "no kelpo binary at $KELPO"
    local program
    for program in "$@"; do
        [ -x "$(dirname "$KELPO")/$program" ] || fail "no $program beside $KELPO"
    done
}

# outside_xvfb: true when the script runs as ctest started it, before rerun_in_xvfb; the part
# after it runs inside the X server.
outside_xvfb() { [ -z "${KELPO_E2E_INSIDE_XVFB:-}" ]; }

# rerun_in_xvfb SCREEN SECONDS [MARK [WHAT]]: called outside Xvfb, last: runs this same script
# inside a fresh X server with one screen of SCREEN (WIDTHxHEIGHTxDEPTH), ended after SECONDS.
# Inside, KELPO_E2E_INSIDE_XVFB is MARK (1 unless given), so a script with two servers tells
# them apart. Returns the inner run's status; one that ran out of time fails "timed out WHAT".
#
# ctest runs the scripts side by side, and xvfb-run -a takes the first display number that has
# no lock file yet, then starts its server: two scripts starting at once can take the same
# number, and one then talks to the other's server, which vanishes under it ("no display" in a
# later case). So each script looks for a free number from a place of its own, found from its
# name (and MARK, for a script's second server).
rerun_in_xvfb() {
    local screen=$1 seconds=$2 mark=${3:-1} what=${4:-}
    local first
    first=$(( 100 + ($(printf '%s %s' "$(basename "$0")" "$mark" | cksum | cut -d' ' -f1) % 200) * 20 ))
    KELPO_E2E_INSIDE_XVFB=$mark timeout -k 10 "$seconds" \
        xvfb-run -a -n "$first" -s "-screen 0 $screen" bash "$0" "$KELPO" "$DATA"
    local status=$?
    [ $status -eq 124 ] && fail "timed out${what:+ $what}"
    return $status
}

# make_scratch: called once, by every script, before it starts anything; sets WORK to a new
# scratch folder. At the script's end, however it ends, the game (KELPO_PID) and every helper
# named with kill_at_exit are killed and the folder goes.
make_scratch() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-$E2E_NAME.XXXXXX") || fail "cannot make a scratch directory"
    trap e2e_cleanup EXIT
}
e2e_cleanup() {
    local pid
    for pid in $E2E_OTHER_PIDS; do kill "$pid" 2>/dev/null; done
    if [ -n "$KELPO_PID" ] && kill -0 "$KELPO_PID" 2>/dev/null; then kill -KILL "$KELPO_PID" 2>/dev/null; fi
    rm -rf "$WORK"
}

# kill_at_exit PID: a helper process the script started (a second window, a box answerer), to be
# ended with it.
kill_at_exit() { E2E_OTHER_PIDS="$E2E_OTHER_PIDS $1"; }

# wait_for_window SIZE ERR [SECONDS]: called right after a script starts kelpo in the background
# (KELPO_PID); waits up to SECONDS (20) for the visible window named Kelpo of SIZE (512x288, say;
# "any" takes the first one: a message box has the same name). Sets WID. Fails, showing the
# game's standard error ERR, when the game ends first or no such window shows in time.
wait_for_window() {
    local size=$1 err=$2 seconds=${3:-20} w
    WID=
    for _ in $(seq 1 $((seconds * 5))); do
        kill -0 "$KELPO_PID" 2>/dev/null || { cat "$err" >&2; fail "${CASE:+$CASE: }kelpo ended before its window showed"; }
        for w in $(timeout 2 xdotool search --onlyvisible --name '^Kelpo$' 2>/dev/null); do
            if [ "$size" = any ] || timeout 2 xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $size\$"; then
                WID=$w
                return 0
            fi
        done
        sleep 0.2
    done
    cat "$err" >&2
    timeout 2 xdotool search --onlyvisible --name '^Kelpo$' getwindowgeometry %@ >&2
    [ "$size" = any ] && fail "${CASE:+$CASE: }no window named Kelpo within $seconds s"
    fail "${CASE:+$CASE: }no $size window named Kelpo within $seconds s"
}

# focus_window: gives the game's window (WID) the keyboard focus, for the keys that follow.
focus_window() {
    timeout 5 xdotool windowfocus --sync "$WID" || fail "${CASE:+$CASE: }cannot give the window the keyboard focus"
}

# xdo ARGUMENT...: one xdotool command, which must succeed within 5 s.
xdo() { timeout 5 xdotool "$@" || fail "${CASE:+$CASE: }xdotool $* failed"; }

# send ARGUMENT...: one xdotool command, then the 0.3 s the game takes to see it.
send() {
    xdo "$@"
    sleep 0.3
}

# stop_kelpo ERR: ends the game (KELPO_PID) the way a desktop session would, with SIGTERM; it
# must be gone within 10 s and end with status 0, or the script fails showing ERR.
stop_kelpo() {
    local err=$1
    kill -TERM "$KELPO_PID"
    for _ in $(seq 1 50); do
        kill -0 "$KELPO_PID" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$KELPO_PID" 2>/dev/null && fail "${CASE:+$CASE: }kelpo did not end within 10 s of SIGTERM"
    wait "$KELPO_PID"
    local status=$?
    KELPO_PID=
    [ $status -eq 0 ] || { cat "$err" >&2; fail "${CASE:+$CASE: }kelpo ended with status $status after SIGTERM"; }
}

# state_tick STATE: the tick after which the game wrote its state dump STATE (what --record
# writes at its end), from the dump's first line; fails when the dump does not say.
state_tick() {
    local tick
    tick=$(sed -n '1s/^# after tick \([0-9][0-9]*\)$/\1/p' "$1")
    [ -n "$tick" ] || fail "${CASE:+$CASE: }the state dump does not say after which tick it was taken"
    echo "$tick"
}

# note_windows_before: called inside Xvfb before the game starts; the windows there are then the
# X server's own, never the game's nor its boxes'.
note_windows_before() { E2E_WINDOWS_BEFORE=" $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null | tr '\n' ' ') "; }

# other_windows: the visible windows besides the game's (WID) and those note_windows_before saw,
# one a line: a message box, or a window a script opened itself.
other_windows() {
    local w
    for w in $(timeout 2 xdotool search --onlyvisible '.*' 2>/dev/null); do
        [ "$w" = "${WID:-}" ] && continue
        case $E2E_WINDOWS_BEFORE in *" $w "*) continue ;; esac
        echo "$w"
    done
}

# find_box [SECONDS]: waits up to SECONDS (5) for a window besides the game's (a message box, or
# one the script opened); sets box, or leaves it empty.
find_box() {
    local seconds=${1:-5}
    box=
    for _ in $(seq 1 $((seconds * 5))); do
        box=$(other_windows | head -1)
        [ -n "$box" ] && return
        sleep 0.2
    done
}

# close_box: OK on the box find_box found.
close_box() {
    timeout 5 xdotool windowfocus --sync "$box" >/dev/null 2>&1
    timeout 5 xdotool key --window "$box" Return >/dev/null 2>&1
    sleep 0.5
}

# shows_picture SHOT: a screenshot of the game's window into SHOT, which must be 512 x 288 and
# not all black.
shows_picture() {
    local shot=$1 size mean
    timeout 10 import -window "$WID" "$shot" || fail "${CASE:+$CASE: }cannot take a screenshot of the window"
    size=$(identify -format '%wx%h' "$shot") || fail "${CASE:+$CASE: }cannot read the screenshot"
    [ "$size" = 512x288 ] || fail "${CASE:+$CASE: }the screenshot is $size, not 512x288"
    mean=$(convert "$shot" -format '%[fx:int(mean*255)]' info:) || fail "${CASE:+$CASE: }cannot measure the screenshot"
    [ "$mean" -gt 0 ] || fail "${CASE:+$CASE: }the window shows nothing but black"
}

# replay_reaches_state SIM_OPTIONS... -- RECORD STATE: the simulator, given the recording RECORD
# with SIM_OPTIONS (--data, --lang, --continue), must reach after the same ticks the state the
# real game dumped into STATE at its end.
replay_reaches_state() {
    local options=()
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    local record=$2 state=$3 ticks
    ticks=$(state_tick "$state") || exit 1
    timeout 60 "$(dirname "$KELPO")/kelpo-sim" "${options[@]}" --script "$record" --ticks "$ticks" \
        --state "$ticks:$WORK/replayed.state" >"$WORK/replay.out" 2>&1 ||
        { cat "$WORK/replay.out" >&2; fail "${CASE:+$CASE: }the simulator could not replay the recording"; }
    if ! diff <(tail -n +2 "$state") "$WORK/replayed.state" >"$WORK/state.diff"; then
        head -40 "$WORK/state.diff" >&2
        fail "${CASE:+$CASE: }the replay of the recording did not reach the real game's state"
    fi
}
