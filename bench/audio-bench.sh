#!/bin/sh
# Times vireo-convert against the field's tools on the same 10-minute 44100 Hz stereo WAV, in one
# run: MP3 128 kbps CBR against lame and ffmpeg -c:a libmp3lame, OGG against ffmpeg -c:a
# libvorbis, WMA against ffmpeg -c:a wmav2, Opus 160 kbps against ffmpeg -c:a libopus (both
# resample to 48 kHz), MP3 decoding against ffmpeg -i x.mp3 x.wav. Prints the medians of wall and
# CPU time with the ratios ours/theirs (goal <= 1.10 wall, Opus <= 1.05; CPU: MP3 decoding
# <= 1.00) and peak memory; with --long also the peak memory of a 60-minute
# input (goal < 64 MB). Then lists 1000 small files through TAudioInformation2 against
# avformat_find_stream_info (goal >= 5x, equal durations).
# Usage: bench/audio-bench.sh [--long] [BUILD_DIR]   (default: build)
set -eu
long=0
if [ "${1:-}" = "--long" ]; then long=1; shift; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vireo audio-information-bench >/dev/null
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same encoder settings on both sides: LAME quality 3, Vorbis quality step 6 (0.667),
# WMA profile 15 (44100 Hz stereo 128 kbps), Opus 160 kbps.
cat >"$work/ZULCfg.ini" <<INI
[OutputFormat]
MP3Freq=1
MP3Channels=1
MP3BitRate=5
MP3EncoderQuality=3
MP3VBREnable=0
OggFreq=1
OggChannels=1
OggBitRate=6
WmaFormat=14
WavFreq=5
WavChannels=1
WavSampleRate=1
[OutputPath]
ConvertAddNew=0
ConvertSaveToAppointed=0
[Vireo]
OpusBitRate=160
INI

make_source() {  # make_source SECONDS FILE
    ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1" \
        -f lavfi -i "anoisesrc=color=pink:sample_rate=44100:duration=$1:amplitude=0.1" \
        -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$2"
}
make_source 600 "$work/source.wav"

. "$root/bench/measure.sh"
ours="$bin/vireo-convert --settings $work/ZULCfg.ini --to"  # converts next to the input
src=$work/source.wav

for _ in $(seq "$runs"); do
    once "$work/ours_mp3" $ours MP3 "$src"
    once "$work/lame" lame --quiet -b 128 --cbr -q 3 "$src" "$work/lame.mp3"
    once "$work/ff_mp3" ffmpeg -v error -y -i "$src" -c:a libmp3lame -b:a 128k \
        -compression_level 3 "$work/ff.mp3"
done
for _ in $(seq "$runs"); do
    once "$work/ours_ogg" $ours OGG "$src"
    once "$work/ff_ogg" ffmpeg -v error -y -i "$src" -c:a libvorbis -q:a 6.667 "$work/ff.ogg"
done
for _ in $(seq "$runs"); do
    once "$work/ours_wma" $ours WMA "$src"
    once "$work/ff_wma" ffmpeg -v error -y -i "$src" -c:a wmav2 -b:a 128k "$work/ff.wma"
done
for _ in $(seq "$runs"); do
    once "$work/ours_opus" $ours OPUS "$src"
    once "$work/ff_opus" ffmpeg -v error -y -i "$src" -c:a libopus -b:a 160k "$work/ff.opus"
done
cp "$work/source.mp3" "$work/decode.mp3"
for _ in $(seq "$runs"); do
    once "$work/ours_dec" $ours WAV "$work/decode.mp3"
    once "$work/ff_dec" ffmpeg -v error -y -i "$work/decode.mp3" "$work/ff_decode.wav"
done

header
row "MP3 vs lame" "$work/ours_mp3" "$work/lame"
row "MP3 vs ffmpeg" "$work/ours_mp3" "$work/ff_mp3"
row "OGG vs ffmpeg" "$work/ours_ogg" "$work/ff_ogg"
row "WMA vs ffmpeg" "$work/ours_wma" "$work/ff_wma"
row "Opus vs ffmpeg" "$work/ours_opus" "$work/ff_opus"
row "MP3 decode vs ffmpeg" "$work/ours_dec" "$work/ff_dec"

if [ "$long" = 1 ]; then
    rm -f "$work"/*.mp3 "$work"/*.ogg "$work"/*.wma "$work"/*.opus "$work"/ff_decode.wav "$work"/decode.wav
    make_source 3600 "$work/hour.wav"
    for f in MP3 OGG WMA; do
        /usr/bin/time -f "%M" -o "$work/time.txt" "$bin/vireo-convert" --settings "$work/ZULCfg.ini" \
            --to $f "$work/hour.wav" >/dev/null
        printf 'peak memory, 60-minute input to %s: %.1f MB (goal < 64)\n' $f \
            "$(echo "$(cat "$work/time.txt") / 1024" | bc -l)"
    done
    rm -f "$work/hour.wav"
fi

# 1000 small files, 200 in each of five formats.
mkdir "$work/many"
make_source 3 "$work/many/base.wav"
for f in mp3 ogg wma flac; do ffmpeg -v error -i "$work/many/base.wav" "$work/many/base.$f"; done
lame --quiet -b 128 "$work/many/base.wav" "$work/many/base.mp3" 2>/dev/null || true
for i in $(seq 1 200); do
    for f in wav mp3 ogg wma flac; do cp "$work/many/base.$f" "$work/many/file$i.$f"; done
done
rm "$work"/many/base.*
"$bin/audio-information-bench" "$work"/many/*
