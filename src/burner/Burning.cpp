#include "burner/Burning.h"

#include "dialogs/PendingWindow.h"

TfrmBurningProgress::TfrmBurningProgress(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmBurningProgress"), QStringLiteral("Burning"),
                       QSize(420, 260));
}
