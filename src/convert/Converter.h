#pragma once

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "audio/AudioInformation2.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QComboBox;
class QPushButton;
class QToolButton;
class TConvertor;
class TPAVO;
class TPAVOI;
class TSourcePanel;
struct PavoRelay;

// The batch converter: converts the job list, one row after the other, to the chosen format with
// the conversion worker (WAV, MP3, OGG, WMA) or the PAVO control (the other formats).
// Threads: the window and its run live on the user-interface thread. The worker alone uses
// AF_IN_ and AF_OUT_ from its start until its completion routine has run here. The control's
// reports arrive on its conversion thread and only pass through the relay, which posts them to
// this window; the relay's lock guards nothing but the window pointer, cleared when the window
// goes.
class TfrmConverter : public QDialog
{
    Q_OBJECT
public:
    enum class JobOutcome
    {
        Done,
        Canceled,
        Failed
    };

    explicit TfrmConverter(QWidget* parent = nullptr);
    ~TfrmConverter() override;

    // The folder the converter's folder browser shows when it opens next.
    void SetBrowserFolder(const QString& folder);
    const QString& BrowserFolder() const { return browserFolder_; }

    TSourcePanel* Panel() const { return panel_; }
    bool Running() const { return running_; }
    int CurrentJob() const { return currentJob_; }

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

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;
    // Every way of closing the window comes here (title bar, Escape, the close button).
    void reject() override;

private:
    void BuildControls();
    QToolButton* MakeToolButton(const char* name, const QString& hint, int glyph);
    void SetRunningLook(bool running);
    void StartJob();
    void StartComponentJob();
    void StartControlJob();
    void FailToStart(const QString& reason);
    void ConvertorDone(TConvertor* worker);
    void tmPAVODoneNitifyTimer();
    void CompleteJob(JobOutcome outcome);
    void FinishRun();
    void ComponentProgress(int percent);
    void ControlReport(qint64 word, int percent);
    void ShowOverall(int percent);
    void AskMainWindowToRelist();
    void SetWorkerPriority();

    TSourcePanel* panel_ = nullptr;
    QComboBox* comboxConvertOutputFormat_ = nullptr;
    QToolButton* btnOutputFormat_ = nullptr;
    QPushButton* btnStartConvert_ = nullptr;
    QPushButton* btnCancelConvert_ = nullptr;

    audio::TAudioFile2 AF_IN_;
    audio::TAudioFile2 AF_OUT_;
    audio::TAudioFile2LameEnc AudioFile2LameEnc1_;
    audio::TAudioInformation2 AI_;
    std::unique_ptr<TPAVO> PAVO_;
    std::unique_ptr<TPAVOI> PAVOI_;
    std::shared_ptr<PavoRelay> relay_;
    QTimer tmPAVODoneNitify_;

    QString browserFolder_;
    bool browserFolderPending_ = false;

    QString runFormat_;
    bool componentRun_ = true;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool closeWhenDone_ = false;
    int jobCount_ = 0;
    int currentJob_ = -1;
    int failedCount_ = 0;
    QString lastFailure_;
    QString source_;
    QString target_;
    QString writePath_;          // the file this job writes: the target, or a scratch beside it
    bool writesScratch_ = false; // the target existed (or is the source) and is replaced at the end
    bool targetIsSource_ = false;
    TConvertor* worker_ = nullptr;
    bool controlJobActive_ = false;
    bool controlFailed_ = false;
    int controlSerial_ = 0;
};
