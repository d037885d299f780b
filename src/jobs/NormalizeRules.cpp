#include "jobs/NormalizeRules.h"

#include "audio/codec/WmaEncoder.h"
#include "jobs/OutputFormats.h"
#include "settings/SettingsLists.h"

#include <algorithm>
#include <cmath>

int NormalizePosition(const PublishedSettings& settings)
{
    if (!settings.Normalize) return 0;
    for (int position = 1; position < settings_lists::NormalizeTargets().size(); ++position)
        if (std::abs(settings_lists::NormalizeTargetLufs(position) - settings.NormalizeLufs) < 1e-9)
            return position;
    return 0;
}

PublishedSettings WithNormalizePosition(PublishedSettings settings, int position)
{
    settings.Normalize = position > 0 && position < settings_lists::NormalizeTargets().size();
    if (settings.Normalize) settings.NormalizeLufs = settings_lists::NormalizeTargetLufs(position);
    return settings;
}

int TargetChannels(const QString& format, const PublishedSettings& settings)
{
    if (format == QLatin1String("WAV")) return settings.WavChannels;
    if (format == QLatin1String("MP3")) return settings.MP3Channels;
    if (format == QLatin1String("OGG")) return settings.OggChannels;
    if (format == QLatin1String("WMA"))
        return audio::codec::WmaProfileFor(settings.WmaFormat).Channels;
    const OutputFormat* entry = FindOutputFormat(format);
    if (!entry || !entry->ControlValues) return 0;
    return std::max(0, (settings.*(entry->ControlValues)).Channels);
}
