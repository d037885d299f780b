#include "settings/PublishedSettings.h"

PublishedSettings& Published()
{
    static PublishedSettings settings;
    return settings;
}

void PublishProgramFolder(const QString& programFolder)
{
    PublishedSettings& settings = Published();
    settings.RipOutputPath = programFolder;
    settings.ConvertOutputPath = programFolder;
    settings.SplitOutputPath = programFolder;
    settings.JoinOutputPath = programFolder;
}
