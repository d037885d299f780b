#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

// A flat tool button with an icon and a hint, named for tests and style sheets.
QToolButton* MakeIconButton(QWidget* parent, const char* objectName, const QString& hint,
                            const QIcon& icon, QSize buttonSize, QSize iconSize = QSize(22, 22));
