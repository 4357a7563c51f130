# Shared by the window measurements (sourced, not run): CPU readings of a process from the
# scheduler's per-thread run time, medians, and a data folder whose calendar shows one effect.

# A reading: the wall clock and the nanoseconds each thread of the process has run, as
# "now NS" then "TID NS" lines.
run_ns() {
    echo "now $(date +%s%N)"
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(cut -d' ' -f1 "$task"/schedstat 2>/dev/null || echo 0)"
    done
}

# Nanoseconds run between two readings: threads present at both count their difference, threads
# started in between count whole (a thread that ended in between is lost, never subtracted).
ran_ns() {
    awk 'NR == FNR { if ($1 != "now") a[$1] = $2; next }
         $1 != "now" { s += $2 - ($1 in a ? a[$1] : 0) }
         END { print s }' <(echo "$1") <(echo "$2")
}

wall_ms() {
    awk -v a="$(echo "$1" | awk '$1 == "now" { print $2 }')" \
        -v b="$(echo "$2" | awk '$1 == "now" { print $2 }')" 'BEGIN { print (b - a) / 1e6 }'
}

# Per cent of one core between two readings, over the wall time between them.
share() {
    awk -v ns="$(ran_ns "$1" "$2")" -v ms="$(wall_ms "$1" "$2")" \
        'BEGIN { printf "%.1f", ns / 1e4 / ms }'
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The window titled drelko, waited for up to 30 s.
find_window() {
    local win=
    for _ in $(seq 300); do
        win=$(xdotool search --onlyvisible --name '^drelko$' 2>/dev/null | head -1) || true
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window" >&2; return 1; }
    echo "$win"
}

# Starts $drelko on a fresh data folder $data (drelko-cli is $cli) with falling effect $1 ("off":
# none, as DRELKO_AUTOMATION=1 runs), sizes its window to $2 x $3 at the top left and passes it
# the arguments after; sets pid and win.
launch() {
    local kind=$1 width=$2 height=$3
    shift 3
    rm -rf "${data:?}"/*
    local automation=0
    if [ "$kind" = off ]; then automation=1; else effect_calendar "$data" "$kind" "$cli"; fi
    DRELKO_AUTOMATION=$automation "$drelko" --data-dir "$data" "$@" 2>/dev/null &
    pid=$!
    win=$(find_window) || exit 1
    xdotool windowmove "$win" 0 0 windowsize "$win" "$width" "$height"
}

# Stores into the data folder $1 a season calendar, newer than the built-in one, whose one
# season spans the whole year and lets particles of kind $2 fall (drelko-cli is $3).
effect_calendar() {
    local data=$1 kind=$2 cli=$3
    mkdir -p "$data"
    DRELKO_DATA_DIR="$data" "$cli" store set kavoru.seasons - >/dev/null <<JSON
{"v": 1, "updated": "2999-01-01", "seasons": [
 {"id": "measure", "name": "Measure", "kind": "base", "from": "01-01", "to": "12-31",
  "motif": "snowflake", "particles": "$kind", "tagline": "Measuring",
  "palette": {"base": "#5b8fd6", "deep": "#1c2f5c", "light": "#e8f4ff", "accent": "#9fd8ff",
              "glow": "#ffffff"}}]}
JSON
}
