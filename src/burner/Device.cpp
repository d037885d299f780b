#include "burner/Device.h"

#include "dialogs/PendingWindow.h"

TfrmDevice::TfrmDevice(QWidget* parent) : QDialog(parent)
{
    SetUpPendingWindow(this, QStringLiteral("frmDevice"),
                       QStringLiteral("Vireo Audio Converter: Device"), QSize(420, 220));
}
