#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>
#include <csignal>

class TerminationSignalsQTest : public QObject
{
    Q_OBJECT
private slots:
    void endOfSessionSignalsReachTheLoopInsteadOfKillingTheProcess()
    {
        platform::TerminationSignals signals_;
        QSignalSpy received(&signals_, &platform::TerminationSignals::Received);
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
            QVERIFY(std::raise(signal) == 0);
            QVERIFY(received.wait(5000));
            QCOMPARE(received.takeLast().at(0).toInt(), signal);
        }
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsQTest)
#include "TerminationSignalsQTest.moc"
