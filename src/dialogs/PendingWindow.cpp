#include "dialogs/PendingWindow.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

void SetUpPendingWindow(QDialog* window, const QString& objectName, const QString& title,
                        QSize size)
{
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setModal(true);
    window->resize(size);
    auto* layout = new QVBoxLayout(window);
    auto* note =
        new QLabel(QStringLiteral("This tool is not available in this version yet."), window);
    note->setObjectName(QStringLiteral("lbPending"));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}
