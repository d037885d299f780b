#include "jobs/ControlSession.h"

#include "jobs/ConversionControl.h"
#include "jobs/RunRules.h"
#include "platform/MessageEvent.h"

#include <QFile>
#include <mutex>

struct ControlSession::Route
{
    mutable std::mutex mutex;
    QObject* receiver = nullptr;
    int serial = 0;
    int failedSerial = -1;
    QString failure;
    int lastPercent = -1; // of the current conversion, so that each percent is posted once

    void Post(ReportKind kind, int percent)
    {
        std::lock_guard lock(mutex);
        if (receiver)
            platform::PostMessage(receiver, kReportMessage, qint64(serial) * 4 + kind, percent);
    }
};

namespace {

// The control's last report of a conversion carries (100, 100); an earlier report whose bytes
// reach the file size is not the end yet.
bool IsFinalReport(double current, double total)
{
    return current == 100.0 && total == 100.0;
}

} // namespace

ControlSession::ControlSession()
    : route_(std::make_shared<Route>()), control_(std::make_unique<TPAVO>())
{
    // The control reports every packet; the job hears only each new percent, so its thread is
    // not woken thousands of times a file.
    control_->OnProcess = [route = route_](double current, double total) {
        if (IsFinalReport(current, total)) {
            route->Post(kEnd, 100);
            return;
        }
        const int percent = ControlPercent(current, total);
        {
            std::lock_guard lock(route->mutex);
            if (percent == route->lastPercent) return;
            route->lastPercent = percent;
        }
        route->Post(kProgress, percent);
    };
    control_->OnError = [route = route_](const QString& text) {
        {
            std::lock_guard lock(route->mutex);
            route->failedSerial = route->serial;
            route->failure = text;
        }
        route->Post(kFailed, 0);
    };
    control_->OnEnded = [route = route_] { route->Post(kThreadEnded, 0); };
}

ControlSession::~ControlSession()
{
    End();
    // The control waits for its conversion thread as it goes; only then is a leftover final.
    control_.reset();
    for (const QString& path : leftovers_)
        QFile::remove(path);
}

int ControlSession::Begin(QObject* receiver)
{
    std::lock_guard lock(route_->mutex);
    route_->receiver = receiver;
    route_->lastPercent = -1;
    return ++route_->serial;
}

void ControlSession::End()
{
    std::lock_guard lock(route_->mutex);
    route_->receiver = nullptr;
}

QString ControlSession::ErrorText(int serial) const
{
    std::lock_guard lock(route_->mutex);
    return route_->failedSerial == serial ? route_->failure : QString();
}
