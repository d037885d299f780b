#include "jobs/OffsetFindJob.h"
#include "support/CdImage.h"
#include "support/LoopbackHttpServer.h"

#include "audio/cd/CdDisc.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

// A search cancelled while the database has not answered ends at once, not at the lookup's
// time-out.
class OffsetFindJobQTest : public QObject
{
    Q_OBJECT
private slots:
    void aCancelEndsTheLookupAtOnce()
    {
        QTemporaryDir dir;
        ImageSpec spec;
        spec.Tracks.push_back({460, false, 500.0, 0, {}, {}});
        const CdImage image = WriteCdImage(dir.filePath("img"), spec);
        LoopbackHttpServer server(
            [](const QString&) { return HttpReply{.Status = 200, .Body = "x", .Drip = true}; });
        OffsetFindRequest request;
        request.Drive = *audio::cd::ImageDrive(image.Cue);
        request.AccurateRipUrl = server.Origin() + "/";
        request.LookupTimeoutSeconds = 120;
        OffsetFindJob job(request);
        QSignalSpy finished(&job, &Job::Finished);
        QVERIFY(job.Start());
        QTRY_VERIFY_WITH_TIMEOUT(!server.Targets().isEmpty(), 30000);
        job.Cancel();
        QVERIFY(finished.wait(30000));
        QCOMPARE(job.Outcome(), JobOutcome::Canceled);
        QVERIFY(job.Findings().empty());
    }
};

QTEST_MAIN(OffsetFindJobQTest)
#include "OffsetFindJobQTest.moc"
