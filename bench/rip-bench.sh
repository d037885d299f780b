#!/bin/sh
# Times rips of a generated disc image (10 tracks of 60 s, cue + bin) to WAV: `vireo rip` in each
# grab mode against cd-paranoia in the matching one (fast / -Z, precision / -Y, used / -z,
# scratched / its default), in interleaved pairs, both pinned to the same cores. Prints the
# medians of wall and CPU seconds, their ratios ours/theirs and peak memory (goals: <= 1.2 wall in
# the fast mode, <= 1.3 in the paranoia modes). Ours computes the AccurateRip and CRC32 sums of
# every track on the way; cd-paranoia computes none. The ripper reads at idle priority (nice 19),
# so both sides run at nice 19: on a busy machine a normal-priority peer would otherwise be timed
# against a reader that only gets the cores' idle time. Ours syncs its tracks, log, cue sheet,
# play list and their folder to the disk once, when the rip ends; the row "fast, theirs synced"
# runs cd-paranoia -Z and then `sync` on its files, the same durability. Neither side looks the
# disc up on the network (cd-paranoia has no lookups).
# Usage: bench/rip-bench.sh [BUILD_DIR]   (default: build; BENCH_RUNS pairs, BENCH_CORES cores)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v cd-paranoia >/dev/null || { echo "rip-bench: needs cd-paranoia" >&2; exit 1; }
. "$root/bench/measure.sh"
cores=${BENCH_CORES:-2-3}
order="ours and theirs in turn, pinned to cores $cores at nice 19"
pin="nice -n 19 taskset -c $cores"
tracks=10
seconds=60

# The image: one signal cut into tracks of whole sectors (60 s = 4500 sectors).
ffmpeg -v error -y -f lavfi -i "sine=frequency=330:sample_rate=44100:duration=$((tracks * seconds))" \
    -f lavfi -i "anoisesrc=color=pink:sample_rate=44100:duration=$((tracks * seconds)):amplitude=0.1" \
    -filter_complex "[0][1]amerge=inputs=2" -f s16le -c:a pcm_s16le "$work/disc.bin"
{
    echo 'FILE "disc.bin" BINARY'
    t=1
    while [ "$t" -le "$tracks" ]; do
        printf '  TRACK %02d AUDIO\n    INDEX 01 %02d:00:00\n' "$t" $(((t - 1) * seconds / 60))
        t=$((t + 1))
    done
} >"$work/disc.cue"
cat >"$work/rip.ini" <<INI
[OutputPath]
RipOutputPath=$work/ours/
RipOutputDefaultIndex=8
INI

rip_ours() { # rip_ours MODE
    rm -rf "$work/ours" && mkdir "$work/ours"
    once "$work/ours_$1" $pin "$bin/vireo" rip --drive "$work/disc.cue" \
        --no-cddb --no-musicbrainz --no-accuraterip --to WAV --mode "$1" --settings "$work/rip.ini"
}
rip_theirs() { # rip_theirs MODE FLAG...
    mode=$1
    shift
    rm -rf "$work/theirs" && mkdir "$work/theirs"
    (cd "$work/theirs" && once "$work/theirs_$mode" $pin cd-paranoia -q -B -w \
        -d "$work/disc.cue" "$@" "1-$tracks")
}

for _ in $(seq "$runs"); do
    rip_ours fast
    rip_theirs fast -Z
    rm -rf "$work/theirs" && mkdir "$work/theirs"
    (cd "$work/theirs" && once "$work/theirs_synced" $pin sh -c \
        "cd-paranoia -q -B -w -Z -d '$work/disc.cue' 1-$tracks && sync track*.wav")
    rip_ours precision
    rip_theirs precision -Y
    rip_ours used
    rip_theirs used -z
    rip_ours scratched
    rip_theirs scratched
done
# The same samples on both sides, track by track.
for t in $(seq "$tracks"); do
    ours=$(ls "$work"/ours/"$(printf '%02d' "$t")"*.wav)
    theirs=$work/theirs/track$(printf '%02d' "$t").cdda.wav
    a=$(ffmpeg -v error -i "$ours" -f s16le - | md5sum)
    b=$(ffmpeg -v error -i "$theirs" -f s16le - | md5sum)
    [ "$a" = "$b" ] || { echo "rip-bench: track $t differs from cd-paranoia's" >&2; exit 1; }
done

echo "$tracks tracks x ${seconds} s image to WAV; vireo rip --mode M vs cd-paranoia"
header
for mode in fast precision used scratched; do
    row "$mode" "$work/ours_$mode" "$work/theirs_$mode"
done
row "fast, theirs synced" "$work/ours_fast" "$work/theirs_synced"
