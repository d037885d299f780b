#include "pavo/AboutBox.h"

#include <QApplication>
#include <QMessageBox>

namespace pavo {

void ShowAboutBox(const QString& title, const QString& line)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(QMessageBox::Information, title, line, QMessageBox::Ok);
    box.exec();
}

} // namespace pavo
