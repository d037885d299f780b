#include "jobs/BurnJob.h"
#include "jobs/BurnerDrives.h"
#include "jobs/EraseJob.h"
#include "jobs/FoxBurnerSDK.h"
#include "support/DiscImage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRunTimeoutMs = 60000;

} // namespace

class BurnJobQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        sdk_ = std::make_unique<TFoxBurnerSDK>(QStringLiteral(VIREO_BINARY_DIR));
        const DriveChoice choice = ChooseDrive(*sdk_, "image:" + Path("disc"));
        QVERIFY2(choice.Found, qPrintable(choice.Error));
        sources_ = testsupport::MakeAudioCdSources(Path("music"));
        QCOMPARE(sources_.size(), 3);
    }

    void cleanup()
    {
        sdk_.reset();
        dir_.reset();
    }

    void aProjectOfExactlyTheFreeSpaceFitsAndOneByteMoreDoesNot()
    {
        QVERIFY(sdk_->ReadMediumInfo());
        const double free = sdk_->Medium().Free;
        QVERIFY(free > 0);
        BurnRequest request = Request(kBurnMp3Cd, {sources_[1]});
        request.ProjectBytes = qint64(free) + 1;
        BurnJob tooBig(*sdk_, request);
        QVERIFY(!tooBig.Start());
        QCOMPARE(tooBig.ErrorText(), kNotEnoughSpace);
        QVERIFY(!QFile::exists(Path("disc/disc.iso")));

        request.ProjectBytes = qint64(free);
        BurnJob fits(*sdk_, request);
        QSignalSpy finished(&fits, &BurnJob::Finished);
        QSignalSpy info(sdk_.get(), &TFoxBurnerSDK::InfoText);
        QVERIFY2(fits.Start(), qPrintable(fits.ErrorText()));
        QVERIFY(finished.wait(kRunTimeoutMs));
        QCOMPARE(fits.Outcome(), JobOutcome::Done);
        QVERIFY(fits.ResultText().endsWith("\r\n" + BurnJob::kSuccess));
        QVERIFY(testsupport::IsoListing(Path("disc/disc.iso")).contains("'two.mp3'"));
        // The engine's texts of level 0 pass the ilInfo filter.
        QTRY_VERIFY(!info.isEmpty());
        for (const QList<QVariant>& text : info)
            QCOMPARE(text.at(1).toInt(), int(ilInfo));
    }

    void anAbortedBurnEndsCanceledAndSaysSo()
    {
        BurnJob job(*sdk_, Request(kBurnAudioCd, sources_));
        QSignalSpy finished(&job, &BurnJob::Finished);
        QVERIFY2(job.Start(), qPrintable(job.ErrorText()));
        job.Cancel();
        QVERIFY(finished.wait(kRunTimeoutMs));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(job.Outcome(), JobOutcome::Canceled);
        QCOMPARE(job.ResultText(), BurnJob::kAborted);
        QVERIFY(!job.Running());
        QVERIFY(!QFile::exists(Path("disc/disc.bin")));
    }

    void anAudioProjectReportsItsStepsAndARefusedFile()
    {
        QFile junk(Path("music/broken.wav"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("RIFF this is no WAV file at all");
        junk.close();
        BurnJob job(*sdk_, Request(kBurnAudioCd, {sources_[0], Path("music/broken.wav")}));
        QSignalSpy activities(&job, &BurnJob::StatusText);
        QSignalSpy notices(&job, &BurnJob::Notice);
        QSignalSpy finished(&job, &BurnJob::Finished);
        QVERIFY2(job.Start(), qPrintable(job.ErrorText()));
        QCOMPARE(activities.size(), 2);
        QCOMPARE(activities.at(0).at(0).toString(), QStringLiteral("Preparing Audio CD ..."));
        QCOMPARE(activities.at(1).at(0).toString(), QStringLiteral("Burning Audio CD ..."));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.at(0).at(0).toString().startsWith("AddFile failed - error "),
                 qPrintable(notices.at(0).at(0).toString()));
        QVERIFY(finished.wait(kRunTimeoutMs));
        QCOMPARE(job.Outcome(), JobOutcome::Done);
        QCOMPARE(testsupport::CompareAudioImage(Path("disc/disc.bin"), {sources_[0]}), QString());
    }

    void aCdRCannotBeErasedAndACdRwCan()
    {
        QVERIFY(sdk_->SetImageMedium(2, 74));
        EraseJob refused(*sdk_, true);
        QVERIFY(!refused.Start());
        QCOMPARE(refused.ErrorText(), QStringLiteral("Medium Unrewriteable"));
        QVERIFY(sdk_->SetImageMedium(3, 80));
        EraseJob erase(*sdk_, false);
        QSignalSpy finished(&erase, &EraseJob::Finished);
        QVERIFY2(erase.Start(), qPrintable(erase.ErrorText()));
        QVERIFY(!sdk_->Options().Has(osEjectAfterBurn));
        QVERIFY(finished.wait(kRunTimeoutMs));
        QCOMPARE(erase.Outcome(), JobOutcome::Done);
    }

    void aCancelledEraseLeavesTheDiscAsItWas()
    {
        BurnJob burn(*sdk_, Request(kBurnMp3Cd, {sources_[1]}));
        QSignalSpy burnt(&burn, &BurnJob::Finished);
        QVERIFY2(burn.Start(), qPrintable(burn.ErrorText()));
        QVERIFY(burnt.wait(kRunTimeoutMs));
        QCOMPARE(burn.Outcome(), JobOutcome::Done);
        QFile state(Path("disc/disc.state"));
        QVERIFY(state.open(QIODevice::ReadOnly));
        const QByteArray before = state.readAll();
        state.close();

        // The recorder waits after its first report, so the cancel comes before any change.
        QVERIFY(sdk_->SetBurnPause(300));
        EraseJob erase(*sdk_, true);
        QSignalSpy finished(&erase, &EraseJob::Finished);
        QVERIFY2(erase.Start(), qPrintable(erase.ErrorText()));
        erase.Cancel();
        QVERIFY(finished.wait(kRunTimeoutMs));
        QCOMPARE(erase.Outcome(), JobOutcome::Canceled);
        QVERIFY(state.open(QIODevice::ReadOnly));
        QCOMPARE(state.readAll(), before);
        QVERIFY(testsupport::IsoListing(Path("disc/disc.iso")).contains("'two.mp3'"));
    }

    void theWriterListShowsTheImageRecorderAndItsDisc()
    {
        sdk_.reset(); // one active binding at a time
        const DriveListing listing =
            ListDrives(Path("disc"), false, QStringLiteral(VIREO_BINARY_DIR));
        QVERIFY2(listing.Messages.isEmpty(), qPrintable(listing.Messages.join('|')));
        QCOMPARE(listing.Writers.size(), size_t(1));
        const WriterInfo& writer = listing.Writers.front();
        QVERIFY(writer.Name.startsWith("Z"));
        QVERIFY(writer.Ready && writer.MediumRead);
        QCOMPARE(int(writer.Medium.Code), 3);
        QCOMPARE(MediumStatusText(writer.Medium.Status), QStringLiteral("blank"));
        bool writes = false;
        for (int bit = 9; bit <= 16; ++bit)
            writes = writes || writer.Capabilities[size_t(bit)];
        QVERIFY(writes);
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    BurnRequest Request(int burnType, const QStringList& files) const
    {
        BurnRequest request;
        request.BurnType = burnType;
        request.Files = files;
        request.Device = 'Z';
        request.SetVolumeLabel = burnType != kBurnAudioCd;
        request.VolumeLabel = QStringLiteral("Test");
        return request;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TFoxBurnerSDK> sdk_;
    QStringList sources_;
};

QTEST_MAIN(BurnJobQTest)
#include "BurnJobQTest.moc"
