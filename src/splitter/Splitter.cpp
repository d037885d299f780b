#include "splitter/Splitter.h"

#include "dialogs/PendingWindow.h"

TfrmSplitter::TfrmSplitter(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmSplitter"),
                       QStringLiteral("Vireo Audio Converter: Splitter"), QSize(640, 420));
}
