#pragma once

#include "jobs/JobOutcome.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class BurnJob;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct BurnerState;

// The burn progress window: the burn's settings, then the burn itself with a burn job, its
// activity, elapsed time, progress and the drive's buffer level, its abort and its result.
// Threads: user-interface thread only; the job reports by signals queued there.
class WindowContext;
class TfrmBurningProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBurningProgress(WindowContext& context, QWidget* parent = nullptr);
    ~TfrmBurningProgress() override;

    enum class Layout
    {
        Audio,
        Full
    };
    static constexpr int kAudioHeight = 209;
    static constexpr int kFullHeight = 299;

    // Before showing: the burner's state, the paths to burn and their size; the layout and the
    // texts follow the state's burn type.
    void Prepare(BurnerState* state, const QStringList& burnList, qint64 projectBytes);
    bool Burning() const { return burning_; }
    Layout CurrentLayout() const { return layout_; }
    QString ActivityText() const;
    QString TimeText() const;

    void btnStartClick();
    void btnAbortClick();
    void btnCloseClick();

signals:
    // The run is over and the idle look is back; `text` is what the user was shown.
    void BurnEnded(JobOutcome outcome, const QString& text);

protected:
    void reject() override;

private:
    WindowContext& context_;
    void BuildControls();
    void SetLayout(Layout layout);
    void ResetProgress();
    void BurnFinished(JobOutcome outcome);

    BurnerState* state_ = nullptr;
    QStringList burnList_;
    qint64 projectBytes_ = 0;
    Layout layout_ = Layout::Full;
    std::unique_ptr<BurnJob> job_;
    bool burning_ = false;

    QLabel* lbTitle_ = nullptr;
    QGroupBox* grpSettings_ = nullptr;
    QGroupBox* grpProgress_ = nullptr;
    QLabel* lbVolumeLabel_ = nullptr;
    QLineEdit* edVolumeLabel_ = nullptr;
    QCheckBox* chkTestOnly_ = nullptr;
    QCheckBox* chkEjectAfterBurn_ = nullptr;
    QCheckBox* chkFinalize_ = nullptr;
    QCheckBox* chkJoliet_ = nullptr;
    QCheckBox* chkEjectAfterBurn2_ = nullptr;
    QLabel* lbActivity_ = nullptr;
    QLabel* lbTime_ = nullptr;
    QLabel* lbProgressCaption_ = nullptr;
    QProgressBar* pbProgress_ = nullptr;
    QProgressBar* pbBuffer_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};
