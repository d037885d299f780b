#include "widgets/IconButton.h"

#include <QToolButton>

QToolButton* MakeIconButton(QWidget* parent, const char* objectName, const QString& hint,
                            const QIcon& icon, QSize buttonSize, QSize iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    button->setAutoRaise(true);
    button->setFixedSize(buttonSize);
    return button;
}
