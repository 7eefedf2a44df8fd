#!/usr/bin/env bash
# End-to-end check of game controllers and of the settings a player changes in the game: the
# real kelpo under Xvfb plays from the title through day 1 to its tally with virtual controllers
# only (KELPO_TEST_PADS, see src/platform/sdl/scripted_pads.h): no keyboard event reaches the
# game. Meanwhile F6 turns the music up, F12 takes a screenshot, and after the day the window is
# made larger; then the settings file and the screenshots are looked for where they belong.
#
# The controllers' script is made here: kelpo-record (tests/soak/record.cpp) lets the soak's bot
# play the same data from the title in the simulator, and its keys become controller steps:
# Left and Right the first pad's stick, Up and Down its D-pad, Space and Enter the south button
# of a second pad, Esc the first pad's east button. Halfway through the day the first pad is
# unplugged and a third one plugged in that plays the arrows from there on. Every key the bot
# sent must then be in the real game's recording at the very same tick, and the simulator
# replaying that recording must reach the state the real game ended in.
#
# Two short runs with a bomb that goes off: the pad rumbles on the blast, and not with
# --no-rumble; they have a file where the settings folder should be, and the game plays on and
# says once that it cannot keep the settings.
#
#   bash controller_day.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Works on a copy of DATA_DIR; every wait has a timeout.
set -u
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments controller_day "$@"
BUILD=$(dirname "$KELPO")

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if outside_xvfb; then
    need_tools xvfb-run xauth xdotool identify timeout
    need_kelpo
    [ -x "$BUILD/tests/kelpo-record" ] || fail "no kelpo-record beside kelpo (it is built with the tests)"
    rerun_in_xvfb 1600x1200x24 280
    exit
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
make_scratch
cp -r "$DATA" "$WORK/data"
export XDG_DATA_HOME=$WORK/xdg-data XDG_CONFIG_HOME=$WORK/config XDG_PICTURES_DIR=$WORK/pictures
export SDL_AUDIODRIVER=dummy

# ---- The bot's day, and the controllers' script made from it. ----------------------------------
CUT=$(timeout 60 "$BUILD/tests/kelpo-record" --data "$WORK/data" --start-day 0 --seed 1 --scene 4 --hold 0 \
    "$WORK/bot.events") || fail "kelpo-record could not play day 1 from the title"
awk -v half=$((CUT / 2)) '
    function fail(what) { print "line " NR ": " what > "/dev/stderr"; bad = 1; exit 1 }
    BEGIN { arrows = 1; print "0 attach 1"; print "0 attach 2" }
    /^#/ || NF == 0 { next }
    {
        t = $1
        # Halfway, once no arrow is held, the arrows move to a pad plugged in now.
        if (arrows == 1 && t >= half && held == 0) {
            print t " detach 1"; print t " attach 3"; arrows = 3
        }
        if ($2 == "command" && $3 == 32771) { print t " press " arrows " b"; print t " release " arrows " b"; next }
        if ($2 != "key-down" && $2 != "key-up") fail("no controller sends " $0)
        down = $2 == "key-down"
        code = $3
        if (code == 13 || code == 32) { print t " " (down ? "press" : "release") " 2 a"; next }
        if (code == 38 || code == 40) {
            held += down ? 1 : -1
            print t " " (down ? "press" : "release") " " arrows " " (code == 38 ? "dpup" : "dpdown"); next
        }
        if (code == 37 || code == 39) {
            # One stick cannot lean both ways: the bot never holds both.
            if (down && stick != 0) fail("Left and Right held at once")
            held += down ? 1 : -1
            stick = down ? (code == 37 ? -1 : 1) : 0
            print t " axis " arrows " leftx " (stick < 0 ? -32768 : stick > 0 ? 32767 : 0); next
        }
        fail("no controller sends " $0)
    }
    END { if (!bad && arrows != 3) { print "the day is too short to change pads" > "/dev/stderr"; exit 1 } }
' "$WORK/bot.events" >"$WORK/pads.txt" || fail "the bot's day cannot be played with controllers"
# What the game must hear: the bot's keys, Enter being the south button's Space.
grep -Ev '^#' "$WORK/bot.events" | sed -E 's/ key-(down|up) 13$/ key-\1 32/' >"$WORK/expected.events"
note "the bot's day: $(wc -l <"$WORK/expected.events") events to the tally after $CUT ticks"

# The player's settings, with comments and a line the game does not know, which must all stay.
mkdir -p "$XDG_CONFIG_HOME/kelpo"
cat >"$XDG_CONFIG_HOME/kelpo/kelpo.conf" <<'CONF'
# my settings
music-volume = 70
; played with a pad
colour = blue
CONF

# start CASE [OPTION]...: kelpo with the test pads and a recording; waits for its window (WID).
start() {
    CASE=$1
    shift
    RECORD=$WORK/$CASE.events
    KELPO_PRESENT_LOG=$WORK/$CASE.presents "$KELPO" --lang ja --data "${RUN_DATA:-$WORK/data}" --record "$RECORD" "$@" \
        >"$WORK/$CASE.out" 2>"$WORK/$CASE.err" &
    KELPO_PID=$!
    wait_for_window any "$WORK/$CASE.err"
    # The keys below go to the window with the focus; losing it later would pause the game.
    focus_window
}
# The ticks run so far, as the present log says (a present at least every few ticks in play).
ticks() { awk '!/^#/ { t = $1 } END { print t + 0 }' "$WORK/$CASE.presents" 2>/dev/null; }
wait_ticks() {
    for _ in $(seq 1 "$2"); do
        [ "$(ticks)" -ge "$1" ] && return 0
        kill -0 "$KELPO_PID" 2>/dev/null || { cat "$WORK/$CASE.err" >&2; fail "$CASE: kelpo ended at tick $(ticks)"; }
        sleep 0.5
    done
    fail "$CASE: tick $1 not reached (at $(ticks))"
}
key() { send key "$1"; }
stop() { stop_kelpo "$WORK/$CASE.err"; }

# ---- The day, played with controllers. ---------------------------------------------------------
# In Japanese, as the bot played it in the simulator.
KELPO_TEST_PADS=$WORK/pads.txt start day --scale 2
wait_ticks 300 120
key F6   # the music up, from 70 to 80
wait_ticks 500 60
key F12  # a screenshot, at 1x and at the window's scale
wait_ticks $((CUT + 5)) 200
# The day is done: the window is made larger by hand (no window manager here, so the size is
# the one asked for) and the scale that fits it is kept.
timeout 5 xdotool windowsize "$WID" 1536 864 || fail "cannot resize the window"
for _ in $(seq 1 20); do grep -q '^scale = 3$' "$XDG_CONFIG_HOME/kelpo/kelpo.conf" && break; sleep 0.25; done
stop

# What the game heard: the bot's every key at its tick, and nothing else but the clock. The
# pointer of a bare X server rests at the middle of the screen, where the window opens, and
# cannot be moved away here: the window hears of it once as it appears, at the middle of the
# picture (256, 144), and never again. On a busy machine the window may appear a few ticks into
# the title's opening pictures, where a move does nothing; so that one move is let through at
# any tick before the bot's first event.
first=$(awk 'NR == 1 { print $1 }' "$WORK/expected.events")
grep -E ' (key-down|key-up|command|mouse-move|left-click|right-click) ' "$RECORD" |
    awk -v first="$first" '!($2 == "mouse-move" && $3 == 256 && $4 == 144 && $1 < first)' >"$WORK/heard.events"
[ "$(grep -c ' mouse-move ' "$RECORD")" -le 1 ] || fail "the pointer moved over the window"
if ! diff "$WORK/expected.events" "$WORK/heard.events" >"$WORK/heard.diff"; then
    head -20 "$WORK/heard.diff" >&2
    fail "the game did not hear the controllers' keys at the bot's ticks"
fi
STATE=$RECORD.state
# Day 1 is over: its tally shows, or has given way to day 2 (it does by itself), and the day
# took money in.
field() { sed -n "s/^$1 = //p" "$STATE"; }
{ [ "$(field CurrentDay)" = 2 ] || { [ "$(field CurrentDay)" = 1 ] && [ "$(field CurrentScene)" = 4 ]; }; } ||
    fail "day 1 is not over: day $(field CurrentDay), scene $(field CurrentScene)"
[ "$(field Score)" -gt 0 ] || fail "day 1 took no money in"
grep -q 'test pad .* rumbles' "$WORK/day.err" && fail "a controller rumbled on a day without a blast"
note "day 1 played to its tally with controllers only ($(field Score) yen), the arrows' pad changed halfway"

# The replay: the simulator, given the recording, reaches the state the real game ended in.
replay_reaches_state --data "$WORK/data" -- "$RECORD" "$STATE"

# The settings file: the music's new volume and the new scale, the player's lines as they were.
CONF=$XDG_CONFIG_HOME/kelpo/kelpo.conf
printf '# my settings\nmusic-volume = 80\n; played with a pad\ncolour = blue\nscale = 3\n' >"$WORK/conf.expected"
diff "$WORK/conf.expected" "$CONF" >&2 || fail "the settings file is not as expected"
[ -z "$(ls -A "$XDG_CONFIG_HOME/kelpo" | grep -v '^kelpo.conf$')" ] || fail "files left beside the settings: $(ls "$XDG_CONFIG_HOME/kelpo")"
note "the settings file keeps the new music volume and scale, and the player's own lines"

# The screenshots: one at 1x and one at the window's scale, in the pictures folder.
one=$(ls "$XDG_PICTURES_DIR" 2>/dev/null | grep -E '^kelpo-[0-9]{8}-[0-9]{6}\.png$')
two=$(ls "$XDG_PICTURES_DIR" 2>/dev/null | grep -E '^kelpo-[0-9]{8}-[0-9]{6}-2x\.png$')
[ -n "$one" ] && [ -n "$two" ] || fail "the screenshots are not in $XDG_PICTURES_DIR: $(ls "$XDG_PICTURES_DIR" 2>&1)"
[ "$(identify -format '%wx%h' "$XDG_PICTURES_DIR/$one")" = 512x288 ] || fail "the 1x screenshot is not 512x288"
[ "$(identify -format '%wx%h' "$XDG_PICTURES_DIR/$two")" = 1024x576 ] || fail "the 2x screenshot is not 1024x576"
grep -q "screenshot $XDG_PICTURES_DIR/$one" "$WORK/day.err" || fail "the game did not say where the screenshot went"
note "the screenshots are in the pictures folder: $one, $two"

# ---- The blast, with and without the rumble; and nowhere to keep the settings. -----------------
# Day 1 made into one bomb customer, whose bomb is left to go off; the pad only starts the game
# (the menu, a new game, the story and the day card skipped with the south button). The pad
# rumbles on the blast, and not at all with --no-rumble.
cp -r "$DATA" "$WORK/blast"
day1=$WORK/blast/$(ls "$WORK/blast" | grep -ix 'dat1.dat')
printf ' 1' | dd of="$day1" bs=1 seek=4 conv=notrunc 2>/dev/null   # one customer
printf ' 6' | dd of="$day1" bs=1 seek=8 conv=notrunc 2>/dev/null   # of the kind that leaves a bomb
{
    echo "0 attach 1"
    for t in 20 40 60 80; do echo "$t press 1 a"; echo "$t release 1 a"; done
} >"$WORK/start-pads.txt"
# With a file where the settings folder should be, the volume keys' changes cannot be kept.
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
echo "not a folder" >"$XDG_CONFIG_HOME/kelpo"
for CASE in blast no-rumble; do
    option=
    [ "$CASE" = no-rumble ] && option=--no-rumble
    RUN_DATA=$WORK/blast KELPO_TEST_PADS=$WORK/start-pads.txt start "$CASE" --scale 1 $option
    wait_ticks 30 60
    key F6
    key F6
    # The bomb goes off some 330 ticks into the day (tick 441 in the simulator).
    wait_ticks 520 120
    stop
    [ "$(sed -n 's/^CurrentScene = //p' "$RECORD.state")" = 5 ] || fail "$CASE: the bomb did not end the game (scene $(sed -n 's/^CurrentScene = //p' "$RECORD.state"))"
    rumbles=$(grep -c '^kelpo: test pad 1 rumbles$' "$WORK/$CASE.err")
    [ "$CASE" = blast ] && [ "$rumbles" != 1 ] && fail "blast: the pad rumbled $rumbles times on the blast, not once"
    [ "$CASE" = no-rumble ] && [ "$rumbles" != 0 ] && fail "no-rumble: the pad rumbled with --no-rumble"
    [ "$(grep -c 'cannot keep the settings' "$WORK/$CASE.err")" = 1 ] || { cat "$WORK/$CASE.err" >&2; fail "$CASE: the game did not say once that it cannot keep the settings"; }
done
[ "$(cat "$XDG_CONFIG_HOME/kelpo")" = "not a folder" ] || fail "the file in the settings folder's place was changed"
note "the blast rumbles the pad, --no-rumble keeps it still"
note "with a file in the settings folder's place the game plays on and says so once"

echo "controller_day: ok"
