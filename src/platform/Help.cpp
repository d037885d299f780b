#include "platform/Help.h"

#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"

namespace platform {

QString HelpFolder()
{
    return ProgramFolder() + QStringLiteral("help/");
}

QString HelpTarget(const QString& target)
{
    if (target == ProgramFolder() + QStringLiteral("ZULHelp.chm"))
        return HelpFolder() + QStringLiteral("index.html");
    return target;
}

bool OpenHelp(const QString& page)
{
    return ShellOpen(HelpFolder() + (page.isEmpty() ? QStringLiteral("index.html") : page));
}

} // namespace platform
