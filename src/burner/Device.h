#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
struct BurnerState;

// The device window: chooses the writer the burner burns on, ejects and closes its tray, erases a
// rewritable CD (through the erase window) and names the folder of the disc-image recorder.
// Threads: user-interface thread only.
class WindowContext;
class TfrmDevice : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDevice(WindowContext& context, QWidget* parent = nullptr);

    // Before showing: the burner's state.
    void Attach(BurnerState* state);
    // The last "Ok" changed the image folder, and with it the drives.
    bool DrivesRediscovered() const { return rediscovered_; }
    static const QString kNoDrives;

    void btnOkClick();
    void btnEjectClick();
    void btnCloseTrayClick();
    void btnEraseClick(bool quick);
    void btnImageFolderClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowContext& context_;
    void FillDrives();
    // Selects the drop-down's drive in the engine; false when there is none.
    bool SelectListedDrive();

    BurnerState* state_ = nullptr;
    QComboBox* cboxDevices_ = nullptr;
    QLineEdit* edImageFolder_ = nullptr;
    bool rediscovered_ = false;
};
