#pragma once

#include "settings/PublishedSettings.h"

#include <QString>

// The position in settings_lists::NormalizeTargets() that the settings stand for: 0 ("Off")
// without normalising or for a target the list does not hold.
int NormalizePosition(const PublishedSettings& settings);
// `settings` with the normalising of that position (0 turns it off); the album choice stays.
PublishedSettings WithNormalizePosition(PublishedSettings settings, int position);

// The channel count a conversion to `format` writes with these settings; 0 when the target keeps
// the source's.
int TargetChannels(const QString& format, const PublishedSettings& settings);
