#include "options/Options.h"
#include "platform/IniFile.h"
#include "support/AccurateRipReference.h"
#include "support/CdImage.h"
#include "support/LoopbackHttpServer.h"
#include "support/WindowSession.h"

#include "audio/cd/CdDisc.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// The options of `session` shown with `drive` listed as the machine's one drive, and the
// AccurateRip database at `database`.
TfrmOptions* ShowWithDrive(WindowSession& session, const audio::cd::CdDrive& drive,
                           const QString& database)
{
    session.Windows().Settings().AccurateRipUrl = database;
    TfrmOptions* options = session.Windows().Options;
    options->SetDriveLister([drive] { return std::vector{drive}; });
    options->show();
    options->findChild<QPushButton*>("btnListDrives")->click();
    return options;
}

} // namespace

// The "Find offset" button of a drive's row: the search of a disc in the database, the question,
// and the offset kept by "&Ok" only when the user agrees.
class OptionsReadOffsetQTest : public QObject
{
    Q_OBJECT
private slots:
    void theOffsetFoundIsKeptWhenTheUserAgrees()
    {
        QTemporaryDir dir;
        ImageSpec spec;
        for (int t = 0; t < 2; ++t)
            spec.Tracks.push_back({460, false, 330.0 + 120 * t, 0, {}, {}});
        const CdImage image = WriteCdImage(dir.filePath("img"), spec);
        const ReferenceDiscIds ids = ReferenceAccurateRipIds(image);
        std::vector<DbarTrack> tracks;
        for (int t = 0; t < 2; ++t)
            tracks.push_back({5, ReferenceChecksums(image.Samples[size_t(t)], t == 0, t == 1).v2,
                              ReferenceOffsetChecksum(image.Samples[size_t(t)])});
        const QByteArray database = DbarBlock(ids, tracks);
        QVERIFY(ShiftImageSamples(image, 667));
        LoopbackHttpServer server([&](const QString& target) {
            return target == "/ar" + ReferenceDbarPath(ids)
                       ? HttpReply{.Status = 200, .Body = database}
                       : HttpReply{.Status = 404, .Body = "no"};
        });
        // The test's image stands in for the disc in a drive of the machine.
        audio::cd::CdDrive drive = *audio::cd::ImageDrive(image.Cue);
        drive.Vendor = "TEST";
        drive.Product = "CD-ROM 1";

        for (const int answer : {TfrmConfirm::kNo, TfrmConfirm::kYes}) {
            WindowSession session(answer);
            TfrmOptions* options = ShowWithDrive(session, drive, server.Origin() + "/ar/");
            auto* list = options->findChild<QTreeWidget*>("lvDriveOffsets");
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(0), QString("TEST CD-ROM 1"));
            auto* box = options->findChild<QSpinBox*>("spinReadOffset");
            auto* find = options->findChild<QPushButton*>("btnFindOffset");
            QCOMPARE(box->value(), 0);
            find->click();
            QVERIFY(!find->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(find->isEnabled(), 60000);
            QCOMPARE(session.Answers().Questions.size(), 1);
            const QString question = session.Answers().Questions[0];
            QVERIFY2(question.contains("Read offset +667: 2 of 2 tracks accurately ripped "
                                       "(confidence 5)"),
                     qPrintable(question));
            QVERIFY2(question.endsWith("Use +667 samples as the read offset correction of TEST "
                                       "CD-ROM 1?"),
                     qPrintable(question));
            const bool agreed = answer == TfrmConfirm::kYes;
            QCOMPARE(box->value(), agreed ? 667 : 0);
            options->findChild<QPushButton*>("btnOk")->click();
            QCOMPARE(session.Windows().Settings().ReadOffsets.count("TEST CD-ROM 1"),
                     size_t(agreed));
            platform::IniFile ini(session.Windows().Store().FilePath());
            QVERIFY(ini.Load());
            QCOMPARE(ini.ReadString("ReadOffsets", "TEST CD-ROM 1", "none"),
                     QString(agreed ? "+667" : "none"));
        }
    }

    void aDiscTheDatabaseLacksIsToldAndChangesNothing()
    {
        QTemporaryDir dir;
        ImageSpec spec;
        spec.Tracks.push_back({460, false, 500.0, 0, {}, {}});
        const CdImage image = WriteCdImage(dir.filePath("img"), spec);
        LoopbackHttpServer server(
            [](const QString&) { return HttpReply{.Status = 404, .Body = "no"}; });
        audio::cd::CdDrive drive = *audio::cd::ImageDrive(image.Cue);
        drive.Vendor = "TEST";
        drive.Product = "CD-ROM 2";
        WindowSession session(TfrmConfirm::kYes);
        TfrmOptions* options = ShowWithDrive(session, drive, server.Origin() + "/");
        auto* find = options->findChild<QPushButton*>("btnFindOffset");
        find->click();
        QTRY_VERIFY_WITH_TIMEOUT(find->isEnabled(), 60000);
        QCOMPARE(session.Answers().Questions.size(), 0);
        QCOMPARE(session.Answers().Messages.size(), 1);
        QVERIFY2(
            session.Answers().Messages[0].contains("the disc is not in the AccurateRip database"),
            qPrintable(session.Answers().Messages[0]));
        QCOMPARE(options->findChild<QSpinBox*>("spinReadOffset")->value(), 0);
        options->reject();
    }
};

QTEST_MAIN(OptionsReadOffsetQTest)
#include "OptionsReadOffsetQTest.moc"
