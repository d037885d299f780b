#pragma once

#include "audio/AudioFile2LameEnc.h"
#include "settings/PublishedSettings.h"

#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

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
        bool operator==(const Effect&) const = default;
    };
    std::array<Effect, kEntries> Effects{};

    int EnabledCount() const;
    bool operator==(const EffectTable&) const = default;
};

// What the effects window shows for an entry and what the pass reports while it runs.
struct EffectEntryInfo
{
    const char* Caption; // the check box: "Fade In"
    const char* Unit;    // "ms", "%" or "Hz"
    int Minimum;         // the value range the window accepts
    int Maximum;
    int Default;             // the value the window starts with
    const char* RunningName; // shown while the entry runs: "Fade In"
};
const EffectEntryInfo& EffectInfo(EffectTable::Entry entry);

// The overall percent of a pass while operation `step` (1..5) of an effect runs: each enabled
// effect counts five steps of 100 units. `blockPercent` is how far the step has come; nullopt for
// the step's end. Capped at 100, which the shared steps of the whole-track group go beyond.
int EffectsPercent(int effectsDone, int step, int enabledCount, std::optional<int> blockPercent);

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

// Called each time a group has written the track's new content, with the temporary file that
// holds it (the next group reads it; the last one replaces the track).
using EffectsRewritten = std::function<void(const QString& temporaryFile)>;

// Rewrites the track file, one effect group at a time, each group reading what the group before
// wrote and writing a temporary file of the same folder; the last of them replaces the track once
// it is whole. Runs on the calling thread (a rip worker); `progress` is called on it. Setting
// `abort` stops the pass at the next block. A pass that fails or is stopped leaves the track as it
// was and no temporary file. Returns an empty text on success, else what went wrong.
QString ApplyEffects(const QString& trackFile, const EffectTable& table,
                     const EffectsOutput& output, const EffectsProgress& progress,
                     const std::atomic_bool& abort);
QString ApplyEffects(const QString& trackFile, const EffectTable& table,
                     const EffectsOutput& output, const EffectsProgress& progress,
                     const std::atomic_bool& abort, const EffectsRewritten& rewritten);
