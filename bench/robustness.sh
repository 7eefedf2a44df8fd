#!/usr/bin/env bash
# Hostile files and long runs, measured on two builds of the simulator side by side in one run:
# the peak memory of long runs with and without a log, a FIFO in place of the save, huge sparse
# pictures and a data directory that cannot be entered. Prints one table in Markdown; the
# README's table of these figures comes from it.
#
#   bench/robustness.sh BEFORE_SIM AFTER_SIM DATA_DIR
#
# BEFORE_SIM and AFTER_SIM are two kelpo-sim binaries (an older build and this one), DATA_DIR a
# generated data directory. Needs GNU time (/usr/bin/time) and, when run as root, setpriv (the
# locked directory must be one the simulator cannot enter, and root enters every directory).
# Takes a few minutes and, for the older build, up to 2.2 GB of memory.
set -euo pipefail

[ $# -eq 3 ] || { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
before=$(realpath "$1") after=$(realpath "$2") data=$(realpath "$3")
[ -x /usr/bin/time ] || { echo "robustness: needs /usr/bin/time (GNU time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kelpo-robust.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT

# toggles TICKS: a script that opens and closes the pause menu every other tick of a day, to
# tick TICKS: each toggle is logged, so the log grows with every tick.
toggles() { awk -v n="$1" 'BEGIN { for (t = 100; t < n; t += 2) print t, "command 32771" }' >"$work/toggles.txt"; }

# measure SIM ARGS...: "seconds peak-KiB exit-status" of one run, its standard error in $work/err;
# a run still going after $limit seconds is killed.
limit=15
measure() {
    local sim=$1
    shift
    local status=0
    rm -f "$work/log.txt"
    timeout "$limit" /usr/bin/time -f '%e %M' -o "$work/time" "$sim" "$@" 2>"$work/err" || status=$?
    if [ "$status" -eq 124 ]; then
        echo "- - timeout"
    else
        echo "$(tail -n 1 "$work/time" 2>/dev/null || echo '- -') $status"
    fi
}
mib() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.1f MiB", k / 1024 }'; }

row() {  # row WHAT BEFORE AFTER
    printf '| %s | %s | %s |\n' "$1" "$2" "$3"
}

echo "| Case | Before | After |"
echo "|---|---|---|"

# ---- Long runs: peak memory. ---------------------------------------------------------------------
# The script itself takes memory in proportion to its events, in both builds: the floor of each
# length is the script read and no tick run.
limit=300
for ticks in 300000 3000000; do
    toggles "$ticks"
    for run in floor none file; do
        args=(--data "$data" --start-day 1 --script "$work/toggles.txt" --ticks "$ticks")
        [ "$run" = floor ] && args=(--data "$data" --start-day 1 --script "$work/toggles.txt" --ticks 0)
        [ "$run" = file ] && args+=(--log "$work/log.txt")
        read -r _ kb_before _ < <(measure "$before" "${args[@]}")
        read -r _ kb_after _ < <(measure "$after" "${args[@]}")
        case $run in
            floor) what="kelpo-sim peak memory, the script of $ticks ticks read, no tick run (the floor)" ;;
            none) what="kelpo-sim peak memory, $ticks ticks of pause toggling, no --log" ;;
            file) what="kelpo-sim peak memory, $ticks ticks of pause toggling, --log ($(( $(stat -c %s "$work/log.txt") / 1048576 )) MiB)" ;;
        esac
        row "$what" "$(mib "$kb_before")" "$(mib "$kb_after")"
    done
done
limit=15

# ---- Hostile files. -------------------------------------------------------------------------------
copy() { rm -rf "$work/data"; cp -r "$data" "$work/data"; }
outcome() {  # outcome "seconds kib status": how the run ended, for the table
    local s kb status
    read -r s kb status <<<"$1"
    if [ "$status" = timeout ]; then echo "still waiting after 15 s (killed)"; return; fi
    local said
    said=$(grep -m 1 ' message ' "$work/log.txt" 2>/dev/null | cut -d' ' -f3- || true)
    [ -z "$said" ] && said=$(head -c 60 "$work/err" | tr '\n' ' ')
    echo "exit $status after $s s, peak $(mib "$kb")${said:+: $said}"
}

# The save as a FIFO, the pause menu opened at tick 100 (it reads the save to show it).
copy
rm "$work/data/SaveData.txt"
mkfifo "$work/data/SaveData.txt"
args=(--data "$work/data" --start-day 1 --ticks 200 --script /dev/stdin --log "$work/log.txt")
b=$(echo "100 command 32771" | measure "$before" "${args[@]}")
rb=$(outcome "$b")
a=$(echo "100 command 32771" | measure "$after" "${args[@]}")
row "SaveData.txt is a FIFO; the pause menu opens" "$rb" "$(outcome "$a")"

# Huge sparse pictures in place of the title picture: 2 GiB (a picture of 2 GiB is read whole
# by the older build) and 64 GiB (more than it can ask for).
for gib in 2 64; do
    copy
    truncate -s "${gib}G" "$work/data/Demo.bmp"
    args=(--data "$work/data" --ticks 5 --log "$work/log.txt")
    b=$(measure "$before" "${args[@]}")
    rb=$(outcome "$b")
    a=$(measure "$after" "${args[@]}")
    row "Demo.bmp is a sparse file of $gib GiB; the title" "$rb" "$(outcome "$a")"
done

# A data directory that exists but cannot be entered.
mkdir -p "$work/locked"
chmod 755 "$work"
chmod 0 "$work/locked"
as=()
[ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
for sim in "$before" "$after"; do
    status=0
    (cd / && "${as[@]}" "$sim" --data "$work/locked" --ticks 100 >/dev/null 2>"$work/err") || status=$?
    if [ "$sim" = "$before" ]; then rb="exit $status: $(head -c 60 "$work/err" | tr '\n' ' ')"; fi
done
row "--data names a directory that cannot be entered" "${rb% }" "exit $status: $(head -c 70 "$work/err" | tr '\n' ' ')"
