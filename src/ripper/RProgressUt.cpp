#include "ripper/RProgressUt.h"

#include "dialogs/PendingWindow.h"

TfrmRProgress::TfrmRProgress(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmRProgress"), QStringLiteral("   Extracting..."),
                       QSize(420, 220));
}
