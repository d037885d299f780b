#include "settings/PathSelect.h"

#include "dialogs/PendingWindow.h"

TfrmPathSelect::TfrmPathSelect(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmPathSelect"), QStringLiteral("Path Select"),
                       QSize(360, 420));
}
