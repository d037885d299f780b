#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "   Extracting...": the progress of the current track and of the whole rip, the running
// effect's name, and "Cancel". Stays on top of the ripper while it is shown modally.
class TfrmRProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRProgress(QWidget* parent = nullptr);

    void SetCurrent(int percent);
    void SetTotal(int percent);
    int Current() const;
    int Total() const;
    void SetEffectName(const QString& name);
    void SetCancelEnabled(bool enabled);

signals:
    void CancelClicked();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and the title bar's close button cancel, as "Cancel" does.
    void reject() override;

private:
    QProgressBar* pbCurrent_ = nullptr;
    QProgressBar* pbTotal_ = nullptr;
    QLabel* lbEffect_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
