#include "ripper/CustomName.h"

#include "dialogs/PendingWindow.h"

TfrmCustomFileName::TfrmCustomFileName(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmCustomFileName"),
                       QStringLiteral("Custom File Name"), QSize(560, 320));
}
