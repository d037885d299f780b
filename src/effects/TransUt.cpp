#include "effects/TransUt.h"

#include "dialogs/PendingWindow.h"

TfrmTrans::TfrmTrans(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmTrans"), QStringLiteral("  Advance Settings"),
                       QSize(460, 420));
}
