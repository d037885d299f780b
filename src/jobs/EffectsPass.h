#pragma once

#include "audio/AudioFile2LameEnc.h"
#include "settings/PublishedSettings.h"

#include <QString>
#include <array>
#include <atomic>
#include <functional>

// The ripper's effect chain: ten entries in a fixed order, each with an enabled flag and a value.
struct EffectTable
{
    enum Entry
    {
        FadeIn,
        FadeOut,
        SilenceBegin,
        SilenceEnd,
        Normalize,
        Compress,
        Amplify,
        Vibrato,
        LowPass,
        HighPass,
        kEntries
    };
    struct Effect
    {
        bool Enabled = false;
        int Value = 0;
    };
    std::array<Effect, kEntries> Effects{};

    int EnabledCount() const;
    bool operator==(const EffectTable&) const = default;
};

// The format the pass writes the rewritten track in: the rip output position (0 WAV, 1 MP3,
// 2 OGG, 3 WMA) with the rip's MP3 settings and the published formats.
struct EffectsOutput
{
    int FormatPosition = 0;
    audio::TAudioFile2LameEnc Mp3;
    PublishedSettings Settings;
};

// One progress report of the pass: the overall percent 0..100 and the running effect's name.
using EffectsProgress = std::function<void(int percent, const QString& effectName)>;

// Rewrites the track file in place, one effect group at a time, each through a temporary file of
// the same folder that replaces the track only once it is whole. Runs on the calling thread (a
// rip worker); `progress` is called on it. Setting `abort` stops the pass at the next block and
// leaves the track as it was. Returns an empty text on success, else what went wrong.
QString ApplyEffects(const QString& trackFile, const EffectTable& table,
                     const EffectsOutput& output, const EffectsProgress& progress,
                     const std::atomic_bool& abort);
