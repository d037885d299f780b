#pragma once

#include "jobs/BatchRun.h"
#include "jobs/JobOutcome.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QPushButton;
class QToolButton;
class SettingsStore;
class TSourcePanel;

namespace platform {
class SleepInhibitor;
}

// The batch converter: converts the job list, one row after the other, to the chosen format with
// a batch run of conversion jobs (the components for WAV, MP3, OGG, WMA; the PAVO control for the
// others), and shows the run in the rows and the information strip.
// Threads: the window and its run live on the user-interface thread; the run reports by signals.
class WindowContext;
class TfrmConverter : public QDialog
{
    Q_OBJECT
public:
    using JobOutcome = ::JobOutcome;

    explicit TfrmConverter(WindowContext& context, QWidget* parent = nullptr);
    ~TfrmConverter() override;

    // The folder the converter's folder browser shows when it opens next.
    void SetBrowserFolder(const QString& folder);

    TSourcePanel* Panel() const { return panel_; }
    const BatchRun& Run() const { return run_; }
    bool Running() const { return run_.Running(); }
    int CurrentJob() const { return run_.CurrentJob(); }

    void btnStartConvertClick();
    void btnCancelConvertClick();
    void btnOutputFormatClick();
    void btnFolderClick();
    void btnOptionsClick();
    void btnHelpClick();
    void btnHomeClick();

    // The product's home page.
    static QString HomePage();

signals:
    // A job's worker or control conversion has been started.
    void JobStarted(int row);
    // A job has ended, once per job.
    void JobFinished(int row, JobOutcome outcome);
    // The run is over (finished or cancelled) and the idle look is back.
    void RunEnded();
    // The run may have written files (the shell lists the main window's folder again).
    void FilesWritten();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing the window comes here (title bar, Escape, the close button).
    void reject() override;

private:
    WindowContext& context_;
    void BuildControls();
    void SetRunningLook(bool running);
    void ShowJobStatus(int row, const QString& text);
    void ShowOverall(int percent);
    void RunFinished(bool cancelled);

    TSourcePanel* panel_ = nullptr;
    QComboBox* comboxConvertOutputFormat_ = nullptr;
    QToolButton* btnOutputFormat_ = nullptr;
    QComboBox* cboxNormalize_ = nullptr;
    QPushButton* btnStartConvert_ = nullptr;
    QPushButton* btnCancelConvert_ = nullptr;

    BatchRun run_;
    std::unique_ptr<platform::SleepInhibitor> sleepLock_; // while a run goes on
    bool closeWhenDone_ = false;
};
