#include "mainwin/MainWindow.h"
#include "mainwin/PlayListRules.h"
#include "support/Decode.h"
#include "support/MainFixtures.h"
#include "support/Media.h"

#include <QAction>
#include <QFile>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>

using namespace mainwintest;

class SourceFormatsQTest : public QObject
{
    Q_OBJECT
private slots:
    void flacIsListedPlayedAndConverted()
    {
        Session session;
        WriteMedia(session.Path("song.flac"), {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_FLAC, 22050, 2}},
                   1.0);
        QVERIFY(QFile::copy(session.Path("song.flac"), session.Path("song.xyz")));
        session.Show();
        QCOMPARE(session.Captions(), QStringList{"song.flac"});
        QTreeWidgetItem* row = session.Row("song.flac");
        QCOMPARE(row->text(kColumnFormat), QStringLiteral("FLAC"));
        QCOMPARE(row->text(kColumnDuration), QStringLiteral("00 : 00 : 01"));

        TfrmMain* main = session.Main();
        QVERIFY(session.Select("song.flac"));
        main->findChild<QToolButton*>("btnPlay")->click();
        QCOMPARE(main->PlayingRow(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(main->findChild<QSlider*>("tbProgress")->value() > 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(main->PlayingRow(), -1, 10000);
        QCOMPARE(row->text(kColumnStatus), QString());

        // Every convert item is offered: none is the row's own format.
        QVERIFY(session.Select("song.flac"));
        main->findChild<QAction*>("muConvertWAV")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!main->ConversionRuns(), 60000);
        const auto wav = testsupport::DecodeWithFFmpeg(session.Path("song.wav"));
        QVERIFY(wav.clean);
        QCOMPARE(wav.codecName, std::string("pcm_s16le"));
        QVERIFY(std::abs(double(wav.frames) / wav.rate - 1.0) < 0.01);
    }
};

QTEST_MAIN(SourceFormatsQTest)
#include "SourceFormatsQTest.moc"
