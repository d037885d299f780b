#include "jobs/NormalizeRules.h"

#include "settings/SettingsLists.h"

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
