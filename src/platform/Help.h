#pragma once

#include <QString>

namespace platform {

// The user guide: HTML pages in the folder "help" beside the program, one page per window.

// The guide's folder, with a trailing '/'.
QString HelpFolder();

// The original help file's name still opens help: a target naming "ZULHelp.chm" in the program
// folder stands for the guide's index page. Any other target is returned as it is.
QString HelpTarget(const QString& target);

// Opens the guide at one window's page ("converter.html"), or at its index when page is empty.
bool OpenHelp(const QString& page = {});

} // namespace platform
