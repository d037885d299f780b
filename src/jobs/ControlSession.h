#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TPAVO;

// One conversion control and the route of its reports to the job that uses it. The control
// converts one file at a time per process, so jobs take turns on one session, each conversion
// under a new serial: a late report of an earlier conversion never reaches the next job.
// Threads: created and used on one thread (the jobs' thread). The control raises its reports on
// its own conversion thread, where they are only posted, as ControlReport messages, to the
// receiver of the current serial; the route's mutex guards that receiver alone.
class ControlSession
{
public:
    // The message carrying a report: wParam serial x 4 + kind, lParam the percentage.
    static constexpr int kReportMessage = 1024 + 101;
    enum ReportKind
    {
        kProgress = 0,
        kEnd = 1,
        kFailed = 2,
        kThreadEnded = 3
    };

    ControlSession();
    ~ControlSession();
    ControlSession(const ControlSession&) = delete;
    ControlSession& operator=(const ControlSession&) = delete;

    TPAVO& Control() { return *control_; }

    // Sends the reports of the next conversion to `receiver` and returns its serial.
    int Begin(QObject* receiver);
    // Sends no more reports anywhere until the next Begin.
    void End();
    // The failure text of the conversion with this serial, when it failed.
    QString ErrorText(int serial) const;
    // Removes `path` once the control's conversion thread has ended (at the session's end): what
    // an abandoned conversion wrote, which its thread may still create or write to until then.
    void DiscardWhenDone(const QString& path) { leftovers_ << path; }

    static int SerialOf(qint64 word) { return int(word / 4); }
    static ReportKind KindOf(qint64 word) { return ReportKind(word % 4); }

private:
    struct Route;
    std::shared_ptr<Route> route_;
    std::unique_ptr<TPAVO> control_;
    QStringList leftovers_;
};
