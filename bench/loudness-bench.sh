#!/bin/sh
# Times a loudness scan, in one run: 10 files of 120 s (pink noise and a sine, FLAC) measured by
# `vireo loudness` (integrated, range and true peak; files measured side by side, one per core)
# against FFmpeg's ebur128 filter with true peak, one file after another as a shell loop runs it,
# and ten at once (xargs -P). Prints wall and CPU seconds and the ratio ours/theirs (goal: <= 1.0
# against the loop); then, with loudgain installed, CPU against loudgain (goal <= 1.05).
# Usage: bench/loudness-bench.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=10
seconds=120

. "$(dirname "$0")/measure.sh"
tracks "$work" $files $seconds flac flac varied

ebur128="-nostdin -nostats -i \"\$1\" -af ebur128=peak=true -f null -"
best_of_two ours "'$bin/vireo' loudness '$work'/*.flac"
best_of_two ours_serial "'$bin/vireo' loudness -j 1 '$work'/*.flac"
best_of_two ffmpeg_serial "for f in '$work'/*.flac; do sh -c 'ffmpeg $ebur128' _ \"\$f\"; done"
best_of_two ffmpeg_parallel "ls '$work'/*.flac | xargs -P $files -I{} sh -c 'ffmpeg $ebur128' _ {}"

read -r ours_wall ours_cpu <"$work/ours.t"
read -r serial_wall serial_cpu <"$work/ours_serial.t"
echo "cores: $(nproc); $files files x ${seconds} s, FLAC 44100 Hz stereo, with true peak"
printf '%-22s %8s %8s\n' what wall_s cpu_s
for run in ours ours_serial ffmpeg_serial ffmpeg_parallel; do
    read -r wall cpu <"$work/$run.t"
    printf '%-22s %8s %8s\n' "$run" "$wall" "$cpu"
done
ratio() { echo "scale=2; $1 / $2" | bc; }
read -r ff_wall ff_cpu <"$work/ffmpeg_serial.t"
read -r ffp_wall ffp_cpu <"$work/ffmpeg_parallel.t"
echo "ours/theirs wall, vireo loudness (a file per core) / ffmpeg one after another: $(ratio "$ours_wall" "$ff_wall") (goal <= 1.0)"
echo "ours/theirs wall, vireo loudness / ffmpeg ten at once: $(ratio "$ours_wall" "$ffp_wall")"
echo "ours/theirs wall, one file at a time on both sides: $(ratio "$serial_wall" "$ff_wall")"
echo "ours/theirs CPU, vireo loudness / ffmpeg one after another: $(ratio "$ours_cpu" "$ff_cpu")"

# Against loudgain (the same libebur128 underneath), one file after another on both sides, pinned
# to one core, in interleaved pairs: the CPU that our reading and feeding of the meter adds.
if command -v loudgain >/dev/null 2>&1; then
    core=${BENCH_CORES:-2}
    order="ours and theirs in turn, pinned to core $core"
    for _ in $(seq "$runs"); do
        once "$work/ours_lg" taskset -c "$core" "$bin/vireo" loudness -j 1 "$work"/*.flac
        once "$work/loudgain" taskset -c "$core" loudgain -q -s s "$work"/*.flac
    done
    header
    row "vireo -j 1 vs loudgain" "$work/ours_lg" "$work/loudgain"
fi
