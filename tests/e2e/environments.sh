#!/usr/bin/env bash
# End-to-end checks of the real game where the machine is unfriendly: no display, no audio
# device (a driver that fails, or none chosen), no soundfont for the tunes, broken sound files
# under a real mixer, and a data directory whose path has blanks and non-ASCII letters. In each
# the game shows its title (or, without a display, says why it cannot and exits 1), shows no
# message box, ends cleanly on SIGTERM and leaves the save whole. The odd directory is also
# played headless with kelpo-sim, and a game is saved there by the real window. Last, F1 opens
# the help page, without any opener the player is told where it is, and F12 takes a screenshot.
#
#   bash environments.sh KELPO_BINARY DATA_DIR
#
# Run by ctest (label e2e). Works on a copy of DATA_DIR; every wait has a timeout.
set -u
source "$(dirname "$0")/lib/e2e.bash"
e2e_arguments environments "$@"
SIM=$(dirname "$KELPO")/kelpo-sim

# A whole save: five lines, the four numbers and the stamp "MM/DD HH:MM".
whole_save() {
    [ "$(wc -l <"$1")" -eq 5 ] || return 1
    awk 'NR <= 4 && !/^-?[0-9]+\r?$/ { bad = 1 } NR == 5 && !/^[0-9][0-9]\/[0-9][0-9] [0-9][0-9]:[0-9][0-9]\r?$/ { bad = 1 }
         END { exit bad }' "$1"
}

# ---- Outside Xvfb. ----------------------------------------------------------------------------
if outside_xvfb; then
    need_tools xvfb-run xauth xdotool import identify convert timeout
    need_kelpo
    [ -f "$DATA/Demo.bmp" ] && [ -f "$DATA/SaveData.txt" ] || fail "no generated data directory at $DATA"
    make_scratch

    # No display: a clear message and exit status 1, the save untouched.
    cp -r "$DATA" "$WORK/data"
    cp "$WORK/data/SaveData.txt" "$WORK/save.before"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -k 5 30 \
        "$KELPO" --data "$WORK/data" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err"
    status=$?
    [ $status -eq 124 ] && fail "without a display kelpo did not end within 30 s"
    [ $status -eq 1 ] || { cat "$WORK/nodisplay.err" >&2; fail "without a display kelpo ended with $status, not 1"; }
    grep -q '^kelpo: cannot open a window' "$WORK/nodisplay.err" ||
        { cat "$WORK/nodisplay.err" >&2; fail "without a display kelpo did not say why"; }
    cmp -s "$WORK/save.before" "$WORK/data/SaveData.txt" || fail "without a display the save changed"
    note "no display: exit 1 with '$(grep '^kelpo:' "$WORK/nodisplay.err")'"

    # The odd directory, headless: every sound is found (no "close all"), no message, and a
    # game saved there through the pause menu.
    if [ -x "$SIM" ]; then
        ODD="$WORK/データ dir with blanks"
        cp -r "$DATA" "$ODD"
        cat >"$WORK/save.events" <<'EOF'
0 clock 2026-08-15 21:05
0 key-down 13
1 key-up 13
5 key-down 13
6 key-up 13
10 key-down 13
11 key-up 13
120 command 32771
121 key-down 40
121 key-up 40
122 key-down 40
122 key-up 40
123 key-down 13
124 key-up 13
EOF
        timeout -k 5 60 "$SIM" --data "$ODD" --script "$WORK/save.events" --ticks 200 --log "$WORK/sim.log" \
            >"$WORK/sim.out" 2>&1 || { cat "$WORK/sim.out" >&2; fail "kelpo-sim failed in '$ODD'"; }
        grep -q ' message ' "$WORK/sim.log" && { grep ' message ' "$WORK/sim.log" >&2; fail "a message in '$ODD'"; }
        grep -q ' media close all' "$WORK/sim.log" && fail "a sound was not found under '$ODD'"
        grep -qF "open waveaudio!$ODD/PON.WAV alias Pon" "$WORK/sim.log" || fail "the sounds were not opened from '$ODD'"
        whole_save "$ODD/SaveData.txt" || { cat "$ODD/SaveData.txt" >&2; fail "the save in '$ODD' is not whole"; }
        [ "$(head -1 "$ODD/SaveData.txt")" = 1 ] && [ "$(tail -1 "$ODD/SaveData.txt")" = "08/15 21:05" ] ||
            { cat "$ODD/SaveData.txt" >&2; fail "the save in '$ODD' is not the game just saved"; }
        [ -e "$ODD/SaveData.txt.new" ] && fail "a new file was left beside the save"
        note "odd directory, headless: sounds found, day 1 saved"
    else
        note "no kelpo-sim beside $KELPO: the headless check of the odd directory is left out"
    fi

    rerun_in_xvfb 1280x1024x24 200
    exit
fi

# ---- Inside Xvfb. -----------------------------------------------------------------------------
make_scratch

# Windows that were there before the game (the X server's own): never the game's.
note_windows_before

# start CASE DATADIR [VAR=VALUE | -u VAR]...: starts kelpo with that environment and waits for
# its 512 x 288 window; sets WID.
start() {
    local name=$1 dir=$2
    shift 2
    CASE=$name
    OUT=$WORK/$name.out
    ERR=$WORK/$name.err
    env "$@" "$KELPO" --data "$dir" --scale 1 >"$OUT" 2>"$ERR" &
    KELPO_PID=$!
    wait_for_window 512x288 "$ERR"
    focus_window
    sleep 1.5  # the first paint and the first title pictures
}

# No window but the game's: a message box would be one more.
no_message_box() {
    [ -z "$(other_windows)" ] || fail "$CASE: a window besides the game's showed (a message box?)"
    if grep -Eq 'FileOpenError|FileReadError|Dib Initialize Error' "$ERR"; then
        cat "$ERR" >&2
        fail "$CASE: the game showed a message"
    fi
}

# The window shows a picture, not black.
window_shows_picture() {
    kill -0 "$KELPO_PID" 2>/dev/null || { cat "$ERR" >&2; fail "$CASE: kelpo ended"; }
    shows_picture "$WORK/$CASE.png"
}

# Ends the game the way a desktop session would; it must end cleanly.
stop() { stop_kelpo "$ERR"; }

# A case that only has to reach the title and the menu with its tune.
title_case() {
    local name=$1 dir=$2
    shift 2
    cp "$dir/SaveData.txt" "$WORK/save.before"
    start "$name" "$dir" "$@"
    send key Escape  # the menu at once, and its tune
    sleep 0.5
    send mousemove --window "$WID" 256 20
    send key Down    # the cursor sound
    sleep 0.5
    no_message_box
    window_shows_picture
    stop
    cmp -s "$WORK/save.before" "$dir/SaveData.txt" || fail "$CASE: the save changed"
}

cp -r "$DATA" "$WORK/data"

# No audio device: the chosen driver fails. The game says so once and plays silent.
title_case no-audio-driver "$WORK/data" SDL_AUDIODRIVER=no-such-driver
[ "$(grep -c 'no audio device' "$ERR")" -eq 1 ] || { cat "$ERR" >&2; fail "$CASE: 'no audio device' not said exactly once"; }
note "no audio driver: title shown, '$(grep 'no audio device' "$ERR")'"

# No driver chosen at all: SDL tries what the machine has (here, nothing that works).
title_case audio-driver-unset "$WORK/data" -u SDL_AUDIODRIVER
note "audio driver unset: title shown"

# No soundfont: the tunes cannot be loaded; the game goes on without music.
title_case no-soundfont "$WORK/data" SDL_AUDIODRIVER=dummy SDL_SOUNDFONTS="$WORK/no such soundfont.sf2"
note "no soundfont: title shown"

# Broken sound files under a real mixer: a cut effect and a cut tune play as nothing.
cp -r "$DATA" "$WORK/cut"
for f in Pon.wav Kan.wav Kelpo1.mid; do
    truncate -s $(($(stat -c %s "$WORK/cut/$f") / 2)) "$WORK/cut/$f"
done
title_case cut-sounds "$WORK/cut" SDL_AUDIODRIVER=dummy
note "cut sound files: title shown"

# The odd directory: the title, and a game saved there through the pause menu.
ODD="$WORK/データ dir with blanks"
cp -r "$DATA" "$ODD"
start odd-directory "$ODD" SDL_AUDIODRIVER=dummy
send key Escape                          # the menu at once
sleep 1
send mousemove --window "$WID" 256 238   # the pointer on the first item, a new game
send key Return                          # the story
sleep 1
send key Return                          # day 1's card
sleep 4                                  # the card and the opening shutter
# Esc, then SAVE DATA in the pause menu. On a slow machine the shop may not be open yet (the
# keys then do nothing), or a first Esc may have been taken: so try again until it is saved.
saved=
for _ in 1 2 3 4 5; do
    send key Escape
    sleep 0.5
    send key Down
    send key Down                        # SAVE DATA
    send mousemove --window "$WID" 256 150   # the pointer on it too
    send key Return
    for _ in $(seq 1 15); do
        if [ "$(head -1 "$ODD/SaveData.txt")" = 1 ] && ! cmp -s "$DATA/SaveData.txt" "$ODD/SaveData.txt"; then
            saved=1
            break 2
        fi
        sleep 0.2
    done
done
no_message_box
window_shows_picture
stop
[ -n "$saved" ] || { cat "$ODD/SaveData.txt" >&2; fail "$CASE: the game was not saved in '$ODD'"; }
whole_save "$ODD/SaveData.txt" || { cat "$ODD/SaveData.txt" >&2; fail "$CASE: the save is not whole"; }
[ -e "$ODD/SaveData.txt.new" ] && fail "$CASE: a new file was left beside the save"
note "odd directory: title shown, day 1 saved ($(tr '\n' ' ' <"$ODD/SaveData.txt"))"

# F1 opens the help page through the desktop's opener: a stand-in xdg-open writes down what it
# was asked to open.
mkdir -p "$WORK/opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >"%s/opened"\n' "$WORK" >"$WORK/opener/xdg-open"
chmod +x "$WORK/opener/xdg-open"
# In an English locale the English help page opens (the Japanese one is the data directory's).
start help-opens "$WORK/data" SDL_AUDIODRIVER=dummy PATH="$WORK/opener:/usr/bin:/bin" LC_ALL=en_US.UTF-8
send key F1
for _ in $(seq 1 25); do [ -s "$WORK/opened" ] && break; sleep 0.2; done
no_message_box
stop
[ "$(cat "$WORK/opened" 2>/dev/null)" = "$(realpath "$WORK/data")/en/Kelpo.html" ] ||
    fail "$CASE: F1 did not open the help page (opened: '$(cat "$WORK/opened" 2>/dev/null)')"
note "F1: the English help page was opened"

# With no opener at all the player is told where the help page is, in a box and on stderr, in
# the player's language.
start no-help-opener "$WORK/data" SDL_AUDIODRIVER=dummy PATH="$WORK/empty-path" LC_ALL=ja_JP.UTF-8
send key F1
find_box
[ -n "$box" ] || { cat "$ERR" >&2; fail "$CASE: no message box said where the help page is (xfonts-base installed?)"; }
grep -q "ヘルプのページを開けませんでした。" "$ERR" || { cat "$ERR" >&2; fail "$CASE: standard error does not say in Japanese where the help page is"; }
grep -qF "$(realpath "$WORK/data")/Kelpo.html" "$ERR" || { cat "$ERR" >&2; fail "$CASE: the help page's path is not given"; }
close_box
stop
start no-help-opener-en "$WORK/data" SDL_AUDIODRIVER=dummy PATH="$WORK/empty-path" LC_ALL=en_US.UTF-8
send key F1
find_box
[ -n "$box" ] || { cat "$ERR" >&2; fail "$CASE: no message box said where the help page is"; }
grep -q "The help page could not be opened. It is the file" "$ERR" || { cat "$ERR" >&2; fail "$CASE: standard error does not say where the help page is"; }
grep -qF "$(realpath "$WORK/data")/en/Kelpo.html" "$ERR" || { cat "$ERR" >&2; fail "$CASE: the English help page's path is not given"; }
close_box
stop
note "no opener: a box and standard error say where the help page is, in Japanese and in English"

# A picture missing at the start: its message comes from the game's first paint, which runs
# before the window is made; the box still stands over the game's window, and after OK the game
# goes on and ends cleanly.
cp -r "$DATA" "$WORK/no-demo"
rm -f "$WORK/no-demo/Demo.bmp" "$WORK/no-demo/en/Demo.bmp"
start no-title-picture "$WORK/no-demo" SDL_AUDIODRIVER=dummy LC_ALL=ja_JP.UTF-8
find_box
[ -n "$box" ] || { cat "$ERR" >&2; fail "$CASE: no message box beside the game's window"; }
grep -qF 'Kelpo: FileOpenError[DEMO.BMP]' "$ERR" || { cat "$ERR" >&2; fail "$CASE: the missing picture was not said"; }
close_box
kill -0 "$KELPO_PID" 2>/dev/null || { cat "$ERR" >&2; fail "$CASE: the game ended after the message"; }
stop
note "a missing title picture: its box over the game's window, the game went on"

# F12 writes the frame into the pictures folder and says where.
start screenshot "$WORK/data" SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR="$WORK/pictures"
send key Escape  # the title menu
sleep 0.5
send key F12
for _ in $(seq 1 25); do ls "$WORK/pictures"/kelpo-*.png >/dev/null 2>&1 && break; sleep 0.2; done
no_message_box
stop
shot=$(ls "$WORK/pictures"/kelpo-*.png 2>/dev/null | head -1)
[ -n "$shot" ] || { cat "$ERR" >&2; fail "$CASE: F12 wrote no picture into the pictures folder"; }
[ "$(identify -format '%wx%h' "$shot")" = "512x288" ] || fail "$CASE: the screenshot is not 512x288"
grep -qF "kelpo: screenshot $shot" "$ERR" || { cat "$ERR" >&2; fail "$CASE: standard error does not say where the screenshot is"; }
note "F12: $(basename "$shot") written"

# The settings file: a moved key works in the real window, and F11's fullscreen is kept in the
# file with the player's own lines as they were.
mkdir -p "$WORK/config/kelpo"
printf '# my keys\nkey.escape = Q\n' >"$WORK/config/kelpo/kelpo.conf"
start settings "$WORK/data" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config"
send key q      # Esc moved to Q: the title menu at once
sleep 1
# F5: the music down a step, shown over the picture for a second, kept in the file. The
# indicator is drawn over the presented image only: it shows in the window, then goes.
send key F5
timeout 10 import -window "$WID" "$WORK/indicator.png" || fail "$CASE: cannot take a screenshot"
sleep 1.5
timeout 10 import -window "$WID" "$WORK/after.png" || fail "$CASE: cannot take a screenshot"
band=$(convert "$WORK/indicator.png" -format '%[hex:p{10,10}]' info:)
gone=$(convert "$WORK/after.png" -format '%[hex:p{10,10}]' info:)
[ "$band" = 202020 ] || fail "$CASE: no volume indicator over the picture after F5 (pixel $band)"
[ "$gone" != 202020 ] || fail "$CASE: the volume indicator did not go"
send key F11    # fullscreen, kept in the settings file
sleep 0.5
stop
grep -q "^music-volume = 90$" "$WORK/config/kelpo/kelpo.conf" || { cat "$WORK/config/kelpo/kelpo.conf" >&2; fail "$CASE: F5's music volume was not kept"; }
grep -q "^# my keys$" "$WORK/config/kelpo/kelpo.conf" || fail "$CASE: the player's comment was lost"
grep -q "^key.escape = Q$" "$WORK/config/kelpo/kelpo.conf" || fail "$CASE: the player's key binding was lost"
grep -q "^fullscreen = on$" "$WORK/config/kelpo/kelpo.conf" || { cat "$WORK/config/kelpo/kelpo.conf" >&2; fail "$CASE: F11's fullscreen was not kept"; }
note "settings: a moved key, F5's volume with its indicator, and fullscreen kept"

echo "environments: ok"
