#pragma once

#include "jobs/JobOutcome.h"

#include <QDialog>
#include <QVector>
#include <memory>

class JoinJob;
class QComboBox;
class QPushButton;
class QToolButton;
class TSourcePanel;

// The joiner: merges the marked rows of its job list, in list order, into one new file with a
// join job, and shows the merge in the rows and the information strip.
// Threads: the window and its job live on the user-interface thread; the job reports by signals.
class WindowContext;
class TfrmJoiner : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJoiner(WindowContext& context, QWidget* parent = nullptr);
    ~TfrmJoiner() override;

    // The folder the joiner's folder browser starts at when it opens next.
    void SetBrowserFolder(const QString& folder);

    TSourcePanel* Panel() const { return panel_; }
    bool Running() const { return job_ != nullptr; }

    void btnStartMergeClick();
    void btnCancelMergeClick();
    void btnOutputFormatClick();
    void btnFolderClick();
    void btnOptionsClick();
    void btnHelpClick();

signals:
    // A merge has started on these job rows.
    void MergeStarted(const QVector<int>& rows);
    // The merge is over and the idle look is back; `target` is the merged file, if one was made.
    void MergeEnded(JobOutcome outcome, const QString& target);
    // A merged file may have been written (the shell lists the main window's folder again).
    void FilesWritten();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing the window comes here (title bar, Escape, the close button).
    void reject() override;

private:
    WindowContext& context_;
    void BuildControls();
    void SetRunningLook(bool running);
    void MergeFinished(JobOutcome outcome);

    TSourcePanel* panel_ = nullptr;
    QComboBox* comboxJoinOutputFormat_ = nullptr;
    QToolButton* btnOutputFormat_ = nullptr;
    QPushButton* btnStartMerge_ = nullptr;
    QPushButton* btnCancelMerge_ = nullptr;

    std::unique_ptr<JoinJob> job_;
    QVector<int> joinedRows_;
    bool closeWhenDone_ = false;
};
