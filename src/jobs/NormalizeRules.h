#pragma once

#include "settings/PublishedSettings.h"

// The position in settings_lists::NormalizeTargets() that the settings stand for: 0 ("Off")
// without normalising or for a target the list does not hold.
int NormalizePosition(const PublishedSettings& settings);
// `settings` with the normalising of that position (0 turns it off); the album choice stays.
PublishedSettings WithNormalizePosition(PublishedSettings settings, int position);
