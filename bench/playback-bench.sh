#!/bin/sh
# Compares the CPU time of playing a 45-second 44100 Hz stereo WAV to its end as the main window
# plays it (400 ms blocks, equalizer on the "Pop" gains, spectrum display drawn at every player
# tick; playback-bench) with ffplay -nodisp -autoexit on the same file, in one run. Both play at
# real time without a sound device: ours through the null output (VIREO_AUDIO_OUTPUT=null), ffplay
# through SDL's dummy audio driver (SDL_AUDIODRIVER=dummy). Each pair runs side by side, so both
# meet the same load. Prints the medians and ours/theirs (goal: CPU <= 1.00).
# Usage: bench/playback-bench.sh [BUILD_DIR]   (default: build; BENCH_RUNS, default 3)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target playback-bench >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=45

ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
    -f lavfi -i "anoisesrc=color=pink:sample_rate=44100:duration=$seconds:amplitude=0.1" \
    -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/source.wav"
ffmpeg -v error -i "$work/source.wav" -c:a libmp3lame -b:a 128k "$work/source.mp3"

BENCH_RUNS=${BENCH_RUNS:-3}
. "$root/bench/measure.sh"
order="ours and theirs side by side"
export QT_QPA_PLATFORM=offscreen VIREO_AUDIO_OUTPUT=null SDL_AUDIODRIVER=dummy
for kind in wav mp3; do
    for _ in $(seq "$runs"); do
        once "$work/ours_$kind" "$bin/playback-bench" "$work/source.$kind" &
        once "$work/ff_$kind" ffplay -v error -nodisp -autoexit "$work/source.$kind" &
        wait
    done
done
echo "$seconds s played at real time; ffplay with SDL's dummy audio, ours with the null output"
header
row "play WAV vs ffplay" "$work/ours_wav" "$work/ff_wav"
row "play MP3 vs ffplay" "$work/ours_mp3" "$work/ff_mp3"
for kind in wav mp3; do
    for who in ours ff; do
        printf '%s %s: %s%% of a core\n' "$who" "$kind" \
            "$(echo "$(median "$work/${who}_$kind" 2) $seconds" | awk '{ printf "%.2f", 100 * $1 / $2 }')"
    done
done
