#!/bin/sh
# The command's own footprint: `vireo info` against `ffprobe` on a 3 s MP3 and a 3 s FLAC, and
# `vireo --version` against `ffprobe -version`, in interleaved pairs pinned to the same cores.
# Prints the medians of wall and CPU seconds, their ratios and the peak memory of each side
# (goal: `vireo info` peaks below `ffprobe`). Each side must read the files' lengths first.
# Usage: bench/footprint-bench.sh [BUILD_DIR]   (default: build; BENCH_RUNS pairs, BENCH_CORES cores)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/measure.sh"
cores=${BENCH_CORES:-2-3}
order="ours and theirs in turn, pinned to cores $cores"

for format in mp3 flac; do
    ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" -ac 2 \
        "$work/tone.$format"
    ours=$("$bin/vireo" info "$work/tone.$format" | sed -n 's/.*(\([0-9]*\) frames).*/\1/p')
    theirs=$(ffprobe -v error -select_streams a:0 -show_entries stream=duration_ts \
        -of default=nw=1:nk=1 "$work/tone.$format")
    [ -n "$ours" ] && [ -n "$theirs" ] || {
        echo "footprint-bench: no length from one side for $format" >&2
        exit 1
    }
done

for _ in $(seq "$runs"); do
    for format in mp3 flac; do
        once "$work/ours_$format" taskset -c "$cores" "$bin/vireo" info "$work/tone.$format"
        once "$work/theirs_$format" taskset -c "$cores" ffprobe "$work/tone.$format"
    done
    once "$work/ours_version" taskset -c "$cores" "$bin/vireo" --version
    once "$work/theirs_version" taskset -c "$cores" ffprobe -version
done

echo "vireo info vs ffprobe on 3 s files; vireo --version vs ffprobe -version"
header
row "info, MP3" "$work/ours_mp3" "$work/theirs_mp3"
row "info, FLAC" "$work/ours_flac" "$work/theirs_flac"
row "start-up (--version)" "$work/ours_version" "$work/theirs_version"
