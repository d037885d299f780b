#!/bin/sh
# Times a split of a 600 s 16-bit WAV into 10 pieces of 60 s and the join of those pieces into
# one WAV: `vireo split` / `vireo join --to WAV` against `sox trim ... : newfile : restart` and
# `sox` concatenating, in interleaved pairs, both sides pinned to the same cores. Prints the
# medians of wall and CPU seconds, their ratios ours/theirs and peak memory (goal: <= 1.2 wall),
# after checking that both sides wrote the same samples.
# Usage: bench/splitjoin-bench.sh [BUILD_DIR]   (default: build; BENCH_RUNS pairs, BENCH_CORES)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v sox >/dev/null || { echo "splitjoin-bench: needs sox" >&2; exit 1; }
. "$root/bench/measure.sh"
cores=${BENCH_CORES:-2-3}
order="ours and theirs in turn, pinned to cores $cores"
pin="taskset -c $cores"

mkdir "$work/src" "$work/ours" "$work/sox" "$work/joined"
tracks "$work/src" 1 600 pcm_s16le wav same
source=$work/src/track1.wav
cat >"$work/ZULCfg.ini" <<INI
[OutputFormat]
WavFreq=5
WavChannels=1
WavSampleRate=1
[OutputPath]
SplitOutputPath=$work/ours/
SplitSaveToAppointed=1
SplitAddNew=0
JoinOutputPath=$work/joined/
JoinAddNew=1
INI
at=60000,120000,180000,240000,300000,360000,420000,480000,540000

for _ in $(seq "$runs"); do
    rm -f "$work"/ours/* "$work"/sox/*
    once "$work/ours_split" $pin "$bin/vireo" split --settings "$work/ZULCfg.ini" --at "$at" "$source"
    once "$work/sox_split" $pin sox "$source" "$work/sox/piece.wav" trim 0 60 : newfile : restart
    rm -f "$work"/joined/* "$work/sox-joined.wav"
    once "$work/ours_join" $pin "$bin/vireo" join --settings "$work/ZULCfg.ini" --to WAV \
        "$work"/ours/*.wav
    once "$work/sox_join" $pin sox "$work"/sox/piece*.wav "$work/sox-joined.wav"
done
same() { [ "$(ffmpeg -v error -i "$1" -f s16le - | md5sum)" = "$(ffmpeg -v error -i "$2" -f s16le - | md5sum)" ]; }
same "$(ls "$work"/joined/*.wav)" "$work/sox-joined.wav" || { echo "splitjoin-bench: the joins differ" >&2; exit 1; }
same "$(ls "$work"/joined/*.wav)" "$source" || { echo "splitjoin-bench: the join is not the source" >&2; exit 1; }

echo "600 s WAV split into 10 pieces and joined again; vireo vs sox"
header
row "split vs sox trim" "$work/ours_split" "$work/sox_split"
row "join vs sox" "$work/ours_join" "$work/sox_join"
