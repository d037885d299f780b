#pragma once

#include <QSize>
#include <QString>

class QDialog;

// Gives a tool window that this version does not offer yet its name, title and size, and says so
// in the window instead of showing controls that do nothing.
void SetUpPendingWindow(QDialog* window, const QString& objectName, const QString& title,
                        QSize size);
