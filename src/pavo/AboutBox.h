#pragma once

#include <QString>

namespace pavo {

// The modal about box of a control, shown only inside a widget application.
void ShowAboutBox(const QString& title, const QString& line);

} // namespace pavo
