#pragma once

namespace audio {

// FFmpeg's log, for this program and every library it loads (libavutil is one per process),
// goes to the error stream as whole lines "<program>: [aac @ 0x...] text". By default only
// errors (AV_LOG_ERROR and worse) are shown; verbose shows FFmpeg's notes up to AV_LOG_VERBOSE.
// The default is in place before main, and again with the first decoder or encoder.
void SetCodecLog(bool verbose);

namespace codec {

// Puts the default in place once, unless SetCodecLog has already chosen.
void InstallCodecLog();

} // namespace codec
} // namespace audio
