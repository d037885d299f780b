#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsLists.h"
#include "shell/WindowSet.h"
#include "support/Loudness.h"
#include "support/Timeouts.h"
#include "support/Tone.h"
#include "support/WindowSession.h"
#include "widgets/SourcePanel.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

class ConverterNormalizeQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes);
        QVERIFY(session_->StartUp());
        windows_ = &session_->Windows();
        PublishedSettings& s = windows_->Settings();
        s.ConvertSaveToAppointed = false;
        s.ConvertAddNew = true;
        s.ShutDown = false;
        converter_ = windows_->Converter;
    }

    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    // The combo starts from the options and its choice drives the run, without being stored.
    void theChoiceNormalisesTheRunAndIsNotStored()
    {
        windows_->Settings().Normalize = true;
        windows_->Settings().NormalizeLufs = -16.0;
        auto* normalize = converter_->findChild<QComboBox*>("cboxNormalize");
        QVERIFY(normalize);
        QStringList entries;
        for (int i = 0; i < normalize->count(); ++i)
            entries << normalize->itemText(i);
        QCOMPARE(entries, settings_lists::NormalizeTargets());
        converter_->show();
        QCOMPARE(normalize->currentText(), QStringLiteral("-16 LUFS (streaming)"));

        const QString source = dir_->filePath("tone.wav");
        QVERIFY(testsupport::WriteWavTone(source, 44100, 2, 44100 * 6));
        TSourcePanel* panel = converter_->Panel();
        panel->SetTreeFolder(dir_->path());
        QSignalSpy listed(panel, &TSourcePanel::ListingFinished);
        panel->ListFolder();
        if (panel->Listing()) QVERIFY(listed.wait(testsupport::kListingTimeoutMs));
        panel->btnAddAllClick();
        normalize->setCurrentText(QStringLiteral("-23 LUFS (EBU R128)"));
        converter_->findChild<QComboBox*>("comboxConvertOutputFormat")->setCurrentText("WAV");
        QSignalSpy ended(converter_, &TfrmConverter::RunEnded);
        converter_->findChild<QPushButton*>("btnStartConvert")->click();
        QVERIFY(converter_->Running());
        QVERIFY(!normalize->isEnabled());
        QVERIFY(ended.wait(120000));
        const audio::LoudnessFigures figures =
            testsupport::MeasureWithMeter(dir_->filePath("tone New.wav"));
        QVERIFY(std::abs(figures.IntegratedLufs + 23.0) < 0.2);
        QCOMPARE(windows_->Settings().NormalizeLufs, -16.0);
        QVERIFY(normalize->isEnabled());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    WindowSet* windows_ = nullptr;
    TfrmConverter* converter_ = nullptr;
};

QTEST_MAIN(ConverterNormalizeQTest)
#include "ConverterNormalizeQTest.moc"
