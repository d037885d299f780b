#include "settings/PathSelect.h"

TfrmPathSelect::TfrmPathSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPathSelect"));
    setWindowTitle(QStringLiteral("Path Select"));
    setModal(true);
}
