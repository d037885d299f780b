#!/bin/sh
# Times a batch, in one run: 8 files of 120 s to MP3 at 128 kbit/s with `vireo convert -j 8`,
# against lame one file after another, lame x8 in parallel (xargs -P 8), and the desktop's
# soundconverter with 8 jobs when it is installed. Prints wall and CPU seconds and the ratios
# ours/theirs (goals: <= 1.3 against parallel lame, < 1.0 against soundconverter, with at least
# 8 cores). Then 200 files of 3 s, `vireo convert -j 7` against `parallel -j 7 lame`, both pinned
# to the same 7 cores, in interleaved pairs (medians; goal <= 1.05 wall).
# Usage: bench/batch-bench.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=8
seconds=120

# LAME quality 3 at 128 kbit/s constant rate on both sides.
cat >"$work/ZULCfg.ini" <<INI
[OutputFormat]
MP3Freq=1
MP3Channels=1
MP3BitRate=5
MP3EncoderQuality=3
MP3VBREnable=0
[OutputPath]
ConvertAddNew=0
ConvertSaveToAppointed=0
INI

mkdir "$work/src"
. "$(dirname "$0")/measure.sh"
tracks "$work/src" $files $seconds pcm_s16le wav same

before="rm -f '$work'/src/*.mp3"

best_of_two ours "'$bin/vireo' convert --settings '$work/ZULCfg.ini' --to MP3 -j $files '$work'/src/*.wav"
best_of_two lame_serial "for f in '$work'/src/*.wav; do lame --silent -b 128 -q 3 \"\$f\" \"\${f%.wav}.mp3\"; done"
best_of_two lame_parallel "ls '$work'/src/*.wav | xargs -P $files -I{} sh -c 'lame --silent -b 128 -q 3 \"\$1\" \"\${1%.wav}.mp3\"' _ {}"
peers="lame_serial lame_parallel"
if command -v soundconverter >/dev/null 2>&1; then
    # Its batch mode writes into a folder of its own; CBR 128 kbit/s as the others.
    best_of_two soundconverter "rm -rf '$work/sc' && soundconverter -b -f mp3 -m cbr -q 128 -e overwrite -j $files -o '$work/sc' '$work'/src/*.wav >/dev/null 2>&1"
    peers="$peers soundconverter"
fi

read -r ours_wall ours_cpu <"$work/ours.t"
echo "cores: $(nproc); $files files x ${seconds} s to MP3 128 kbit/s"
printf '%-16s %8s %8s %12s\n' what wall_s cpu_s ours/theirs
printf '%-16s %8s %8s %12s\n' "vireo -j $files" "$ours_wall" "$ours_cpu" -
for peer in $peers; do
    read -r wall cpu <"$work/$peer.t"
    printf '%-16s %8s %8s %12s\n' "$peer" "$wall" "$cpu" "$(echo "scale=2; $ours_wall / $wall" | bc)"
done

# Short files: the start-up of every job counts, and all of it has to run on the workers.
command -v parallel >/dev/null || { echo "batch-bench: the short-file batch needs GNU parallel" >&2; exit 1; }
short_files=200
short_jobs=7
cores=${BENCH_CORES:-0-6}
order="ours and theirs in turn, pinned to cores $cores"
mkdir "$work/short"
tracks "$work/short" 1 3 pcm_s16le wav same
i=2
while [ "$i" -le "$short_files" ]; do
    cp "$work/short/track1.wav" "$work/short/track$i.wav"
    i=$((i + 1))
done
for _ in $(seq "$runs"); do
    rm -f "$work"/short/*.mp3
    once "$work/ours_short" taskset -c "$cores" "$bin/vireo" convert --settings "$work/ZULCfg.ini" \
        --to MP3 -j $short_jobs "$work"/short/*.wav
    rm -f "$work"/short/*.mp3
    once "$work/lame_short" taskset -c "$cores" parallel -j $short_jobs lame --silent -b 128 -q 3 \
        {} {.}.mp3 ::: "$work"/short/*.wav
done
echo "$short_files files x 3 s to MP3 128 kbit/s, $short_jobs jobs on both sides"
header
row "vireo vs parallel lame" "$work/ours_short" "$work/lame_short"
