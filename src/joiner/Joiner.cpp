#include "joiner/Joiner.h"

#include "dialogs/PendingWindow.h"

TfrmJoiner::TfrmJoiner(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmJoiner"),
                       QStringLiteral("Vireo Audio Converter: Joiner"), QSize(717, 550));
}
