#!/bin/sh
# Times burns onto the image recorder, in interleaved pairs, both sides pinned to the same cores:
# an audio CD of 10 WAV files of 60 s (`vireo burn --type audio`, disc.bin + disc.cue) against
# sox writing the same CD audio into one raw file, the same from 10 FLAC files (decoded once, at
# the burn, with no track file), and a data disc of 300 MB in 30 files
# (`vireo burn --type data`, disc.iso) against `genisoimage -J`. Prints the medians of wall and CPU
# seconds, their ratios ours/theirs and peak memory (goals: <= 1.2 wall on both).
# Usage: bench/burn-bench.sh [BUILD_DIR]   (default: build; BENCH_RUNS pairs, BENCH_CORES cores)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo FoxBurner >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in sox genisoimage; do
    command -v $tool >/dev/null || { echo "burn-bench: needs $tool" >&2; exit 1; }
done
. "$root/bench/measure.sh"
cores=${BENCH_CORES:-2-3}
order="ours and theirs in turn, pinned to cores $cores"
# The engine decodes into the cache folder; keep it inside the scratch folder.
export XDG_CACHE_HOME="$work/cache"

mkdir "$work/music" "$work/flac" "$work/data"
tracks "$work/music" 10 60 pcm_s16le wav same
tracks "$work/flac" 10 60 flac flac same
i=1
while [ "$i" -le 30 ]; do
    head -c 10000000 /dev/urandom >"$work/data/file$i.bin"
    i=$((i + 1))
done

for _ in $(seq "$runs"); do
    rm -rf "$work/audio"
    once "$work/ours_audio" taskset -c "$cores" "$bin/vireo" burn --drive "image:$work/audio" \
        --type audio "$work"/music/*.wav
    once "$work/sox_audio" taskset -c "$cores" sox "$work"/music/*.wav -t raw -e signed \
        -b 16 -L -r 44100 -c 2 "$work/sox.bin"
    rm -rf "$work/audio"
    once "$work/ours_flac" taskset -c "$cores" "$bin/vireo" burn --drive "image:$work/audio" \
        --type audio "$work"/flac/*.flac
    once "$work/sox_flac" taskset -c "$cores" sox "$work"/flac/*.flac -t raw -e signed \
        -b 16 -L -r 44100 -c 2 "$work/sox.bin"
    cmp -s "$work/sox.bin" "$work/audio/disc.bin" || {
        echo "burn-bench: the FLAC disc differs from sox's audio" >&2
        exit 1
    }
    rm -rf "$work/iso"
    once "$work/ours_data" taskset -c "$cores" "$bin/vireo" burn --drive "image:$work/iso" \
        --type data "$work"/data/*.bin
    once "$work/geniso_data" taskset -c "$cores" genisoimage -quiet -J -r -o "$work/geniso.iso" \
        "$work/data"
done

echo "audio: 10 WAV x 60 s to disc.bin vs sox to raw; data: 30 files, 300 MB vs genisoimage -J"
header
row "audio vs sox" "$work/ours_audio" "$work/sox_audio"
row "audio, FLAC, vs sox" "$work/ours_flac" "$work/sox_flac"
row "data vs genisoimage" "$work/ours_data" "$work/geniso_data"
