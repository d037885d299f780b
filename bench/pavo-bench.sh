#!/bin/sh
# Compares the PAVO control's AAC, AC-3 and FLAC conversion of a 10-minute 44100 Hz stereo WAV
# with the ffmpeg tool at the same settings, in one run; prints the medians of wall and CPU time
# and ours/theirs per codec (goals: wall <= 1.10, CPU <= 1.05); then a pure mono sine to AAC in
# stereo against ffmpeg making stereo too and against ffmpeg's own default (mono).
# Usage: bench/pavo-bench.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target pavo-bench PAVO vireo-regsvr >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VIREO_COMPONENT_REGISTRY="$work/components.ini"
"$bin/vireo-regsvr" "$bin/libPAVO.so" >/dev/null

ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" \
    -f lavfi -i "anoisesrc=color=pink:sample_rate=44100:duration=600:amplitude=0.1" \
    -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/source.wav"

# The encoders' own work is nearly all of it, so single runs scatter by 15 % with the load: 7 runs.
BENCH_RUNS=${BENCH_RUNS:-7}
. "$root/bench/measure.sh"
for spec in "aac .aac 3 128000" "ac3 .ac3 6 192000" "flac .flac 11 0"; do
    set -- $spec
    codec=$1 ext=$2 id=$3 rate=$4
    if [ "$rate" -gt 0 ]; then bitrate="-b:a $rate"; else bitrate=""; fi
    for _ in $(seq "$runs"); do
        once "$work/ours_$codec" "$bin/pavo-bench" "$work/source.wav" "$work/ours" "$ext" "$id" \
            "$rate" 44100
        # shellcheck disable=SC2086
        once "$work/ff_$codec" ffmpeg -v error -y -i "$work/source.wav" -c:a "$codec" $bitrate \
            -ar 44100 -ac 2 "$work/theirs$ext"
    done
done
# A 30-second pure sine as lavfi makes it is mono: the converter asks for stereo, which ffmpeg
# left to itself does not make, so its own default encodes half the channels.
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -c:a pcm_s16le \
    "$work/sine.wav"
for _ in $(seq "$runs"); do
    once "$work/ours_sine" "$bin/pavo-bench" "$work/sine.wav" "$work/ours_sine" .aac 3 128000 44100
    once "$work/ff_sine" ffmpeg -v error -y -i "$work/sine.wav" -c:a aac -b:a 128000 -ar 44100 \
        -ac 2 "$work/theirs_sine.aac"
    once "$work/ff_sine_mono" ffmpeg -v error -y -i "$work/sine.wav" -c:a aac "$work/mono.aac"
done
header
for codec in aac ac3 flac; do row "$codec vs ffmpeg" "$work/ours_$codec" "$work/ff_$codec"; done
row "aac mono sine, -ac 2" "$work/ours_sine" "$work/ff_sine"
row "aac mono sine, ff own" "$work/ours_sine" "$work/ff_sine_mono"
