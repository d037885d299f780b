#include "ripper/Ripper.h"

#include "dialogs/PendingWindow.h"

TfrmRipper::TfrmRipper(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmRipper"),
                       QStringLiteral("Vireo Audio Converter: CD Ripper"), QSize(717, 550));
}
