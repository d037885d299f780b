# Shared by the benches (sourced, POSIX sh). The machine is shared with other builds, so every
# command runs BENCH_RUNS times (default 5), ours and theirs in turn, and the rows show medians.
# Needs $work (a scratch folder) to be set by the caller; runs with different prefixes may go
# side by side.
runs=${BENCH_RUNS:-5}

# once PREFIX command...: one run; appends "wall_s cpu_s peak_kb" to PREFIX.runs, where cpu is
# user + system time of the command and every thread and child it had.
once() {
    prefix=$1
    shift
    /usr/bin/time -f "%e %U %S %M" -o "$prefix.time" "$@" >/dev/null 2>&1 || {
        echo "failed: $*" >&2
        exit 1
    }
    read -r wall user system peak <"$prefix.time"
    echo "$wall $user $system $peak" | awk '{ print $1, $2 + $3, $4 }' >>"$prefix.runs"
}

# median PREFIX COLUMN: the median of one column (1 wall, 2 cpu) of PREFIX.runs
median() {
    cut -d' ' -f"$2" "$1.runs" | sort -n | awk '{ v[NR] = $1 }
        END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# least PREFIX COLUMN: the smallest value of one column; other load only ever adds time, so the
# smallest CPU times are the steadiest comparison on a busy machine
least() { cut -d' ' -f"$2" "$1.runs" | sort -n | head -1; }

# peak_mb PREFIX: the largest peak memory of the runs, in MB
peak_mb() {
    cut -d' ' -f3 "$1.runs" | sort -n | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'
}

ratio() { echo "$1 $2" | awk '{ if ($2 > 0) printf "%.3f", $1 / $2; else print "-" }'; }

# The header and one row per comparison: medians of wall and CPU seconds and their ratios.
header() {
    echo "medians of $runs runs each, ${order:-ours and theirs in turn}; cpu = user + system seconds;"
    echo "least_r = the ratio of the smallest CPU times"
    printf '%-24s %8s %8s %7s %8s %8s %7s %7s %8s %8s\n' job ours_s theirs_s wall_r \
        ours_cpu thr_cpu cpu_r least_r ours_MB thr_MB
}
row() { # row NAME OURS_PREFIX THEIRS_PREFIX
    ow=$(median "$2" 1) tw=$(median "$3" 1) oc=$(median "$2" 2) tc=$(median "$3" 2)
    printf '%-24s %8s %8s %7s %8s %8s %7s %7s %8s %8s\n' "$1" "$ow" "$tw" "$(ratio "$ow" "$tw")" \
        "$oc" "$tc" "$(ratio "$oc" "$tc")" "$(ratio "$(least "$2" 2)" "$(least "$3" 2)")" \
        "$(peak_mb "$2")" "$(peak_mb "$3")"
}

# best_of_two NAME command...: wall and CPU (user + system) seconds of the faster of two runs of
# the shell command, into $work/NAME.t; $before, when set, runs untimed ahead of each run.
best_of_two() {
    name=$1
    shift
    best=""
    for _ in 1 2; do
        if [ -n "${before:-}" ]; then sh -c "$before"; fi
        /usr/bin/time -f "%e %U %S" -o "$work/time.txt" sh -c "$*" >/dev/null 2>&1 || {
            echo "failed: $*" >&2
            exit 1
        }
        read -r wall user system <"$work/time.txt"
        if [ -z "$best" ] || [ "$(echo "$wall < $best" | bc)" = 1 ]; then
            best=$wall
            cpu=$(echo "$user + $system" | bc)
        fi
    done
    echo "$best $cpu" >"$work/$name.t"
}

# tracks FOLDER COUNT SECONDS CODEC EXTENSION LEVELS: COUNT files FOLDER/trackN.EXTENSION of a
# sine, a different pitch in each, over pink noise of amplitude 0.1, or 0.N in file N when LEVELS
# is "varied" (so that their loudnesses differ).
tracks() {
    i=1
    while [ "$i" -le "$2" ]; do
        if [ "$6" = varied ]; then noise=0.$i; else noise=0.1; fi
        ffmpeg -v error -y -f lavfi -i "sine=frequency=$((200 + 40 * i)):sample_rate=44100:duration=$3" \
            -f lavfi -i "anoisesrc=color=pink:sample_rate=44100:duration=$3:amplitude=$noise" \
            -filter_complex "[0][1]amerge=inputs=2" -c:a "$4" "$1/track$i.$5"
        i=$((i + 1))
    done
}
