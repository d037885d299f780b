// A first start as a user makes it: nothing is registered yet, and the conversion library lies
// beside the program (the build puts a copy beside this test program for that).
#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "platform/ProgramFolder.h"
#include "settings/PublishedSettings.h"
#include "support/Decode.h"
#include "support/TestRegistry.h"
#include "support/Tone.h"
#include "support/WindowSession.h"
#include "widgets/SourcePanel.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
constexpr int kRunTimeoutMs = 120000;
constexpr int kRate = 22050;
} // namespace

class ConverterFirstStartQTest : public QObject
{
    Q_OBJECT
private slots:
    void aFlacConversionWithAnEmptyRegistryUsesAndRegistersTheLibraryBesideTheProgram()
    {
        // Before the windows, which may look the controls up as they are made.
        testsupport::TestRegistry registry(testsupport::TestRegistry::Pavo::Leave);
        QVERIFY(!QFile::exists(registry.RegistryPath()));
        QTemporaryDir dir;
        QVERIFY(testsupport::WriteWavTone(dir.filePath("tone.wav"), kRate, 2, 2 * kRate));
        testsupport::WindowSession session(TfrmConfirm::kYes);
        PublishedSettings& settings = session.Windows().Settings();
        settings.ConvertSaveToAppointed = false;
        settings.ConvertAddNew = true;
        settings.ShutDown = false;
        TfrmConverter* converter = session.Windows().Converter;
        TSourcePanel* panel = converter->Panel();
        panel->SetTreeFolder(dir.path());
        QSignalSpy listed(panel, &TSourcePanel::ListingFinished);
        panel->ListFolder();
        if (panel->Listing()) QVERIFY(listed.wait(kRunTimeoutMs));
        panel->btnAddAllClick();
        QCOMPARE(panel->JobCount(), 1);

        converter->findChild<QComboBox*>("comboxConvertOutputFormat")->setCurrentText("FLAC");
        QSignalSpy ended(converter, &TfrmConverter::RunEnded);
        converter->findChild<QPushButton*>("btnStartConvert")->click();
        QVERIFY(converter->Running());
        QVERIFY(ended.wait(kRunTimeoutMs));
        QCOMPARE(panel->JobStatus(0), QStringLiteral("Done"));
        const testsupport::Decoded flac = testsupport::DecodeWithFFmpeg(dir.filePath("tone.flac"));
        QCOMPARE(flac.codecName, std::string("flac"));
        QCOMPARE(flac.frames, int64_t(2 * kRate));
        QFile written(registry.RegistryPath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains(
            QFile::encodeName(platform::ProgramFolder() + "libPAVO.so")));
        QVERIFY2(session.Answers().Messages.size() == 1 &&
                     session.Answers().Messages.first().startsWith("Convert finished"),
                 qPrintable(session.Answers().Messages.join('|')));
    }
};

QTEST_MAIN(ConverterFirstStartQTest)
#include "ConverterFirstStartQTest.moc"
