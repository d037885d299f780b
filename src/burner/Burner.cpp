#include "burner/Burner.h"

#include "dialogs/PendingWindow.h"

TfrmBurner::TfrmBurner(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmBurner"),
                       QStringLiteral("Vireo Audio Converter: CD Burner"), QSize(717, 550));
}
