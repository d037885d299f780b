#include "settings/PublishedSettings.h"

PublishedSettings& Published()
{
    static PublishedSettings settings;
    return settings;
}
