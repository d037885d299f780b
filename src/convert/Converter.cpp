#include "convert/Converter.h"

#include "dialogs/PendingWindow.h"

TfrmConverter::TfrmConverter(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmConverter"),
                       QStringLiteral("Vireo Audio Converter: Converter"), QSize(717, 550));
}
