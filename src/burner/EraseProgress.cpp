#include "burner/EraseProgress.h"

#include "dialogs/PendingWindow.h"

TfrmEraseProgress::TfrmEraseProgress(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmEraseProgress"), QStringLiteral("Erasing"),
                       QSize(380, 160));
}
