#include "mainwin/MainWindow.h"
#include "support/Junk.h"
#include "support/MainFixtures.h"
#include "support/Tone.h"
#include "widgets/AudioDisplay.h"

#include <QComboBox>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace mainwintest;

namespace {

QSlider* Band(TfrmMain* main, int band)
{
    return main->findChild<QSlider*>(QStringLiteral("tbEQ%1").arg(band + 1));
}

EqualizerPositions Positions(TfrmMain* main)
{
    EqualizerPositions positions{};
    for (int band = 0; band < audio::kBands; ++band)
        positions[size_t(band)] = Band(main, band)->value();
    return positions;
}

void Press(TfrmMain* main, const char* button)
{
    main->findChild<QToolButton*>(QString::fromLatin1(button))->click();
}

} // namespace

class PlayerQTest : public QObject
{
    Q_OBJECT
private slots:
    void playingToTheEndReturnsTheRowToIdle()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("a.wav"), 8000, 1, 6000));
        QVERIFY(testsupport::WriteWavTone(session.Path("b.wav"), 8000, 1, 8000));
        session.Show();
        TfrmMain* main = session.Main();
        auto* bar = main->findChild<QSlider*>("tbProgress");
        auto* display = main->findChild<audio::TAudioDisplay2*>("AudioDisplay");
        QVERIFY(!bar->isEnabled());
        QVERIFY(session.Select("a.wav"));
        Press(main, "btnPlay");
        QCOMPARE(main->PlayingRow(), 0);
        QVERIFY(bar->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(
            session.Row("a.wav")->text(kColumnStatus).startsWith("Playing 00 : 00 : 00"), 10000);
        QCOMPARE(RowStateOf(session.Row("a.wav")->text(kColumnDuration)), RowState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(display->Heights().begin(), display->Heights().end(),
                                             [](float h) { return h > 0; }),
                                 10000);

        QTRY_COMPARE_WITH_TIMEOUT(main->PlayingRow(), -1, 10000);
        QCOMPARE(session.Row("a.wav")->text(kColumnStatus), QString());
        QCOMPARE(RowStateOf(session.Row("a.wav")->text(kColumnDuration)), RowState::Idle);
        QVERIFY(!bar->isEnabled());
        QCOMPARE(bar->value(), 0);
        QVERIFY(std::all_of(display->Heights().begin(), display->Heights().end(),
                            [](float h) { return h == 0; }));
        // The next row does not start by itself: the finished run's thread is joined, so once
        // the posted events are delivered nothing else can start it.
        QVERIFY(!main->Player().Playing());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!main->Player().Playing());
        QCOMPARE(RowStateOf(session.Row("b.wav")->text(kColumnDuration)), RowState::Idle);
    }

    void resumingContinuesOneFrameAfterThePause()
    {
        Session session;
        QVERIFY(WriteRampWav(session.Path("ramp.wav"), 8000, 1, 24000));
        session.Show();
        TfrmMain* main = session.Main();
        QVERIFY(session.Select("ramp.wav"));
        Press(main, "btnPlay");
        QTRY_VERIFY_WITH_TIMEOUT(main->Player().PlayedSamples() > 2000, 10000);
        Press(main, "btnPause");
        QVERIFY(main->Paused());
        QVERIFY(!main->Player().Playing());
        const qint64 paused = main->StartFrame();
        QVERIFY(paused > 2000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(main->StartFrame(), paused);
        QCOMPARE(main->PlayingRow(), 0);

        Press(main, "btnPause");
        QVERIFY(!main->Paused());
        QTRY_VERIFY_WITH_TIMEOUT(main->Player().PlayedSamples() > 400, 10000);
        // Frames before the resume read as silence; the first one after it names its frame.
        const audio::SampleArray heard = main->Player().GetPlayingSamples(4000);
        qint64 first = -1;
        for (size_t i = 0; i < heard.SampleCount() && first < 0; ++i)
            if (heard[i] != 0.0f) first = RampFrame(heard[i]);
        QCOMPARE(first, paused + 1);
        Press(main, "btnStop");
        QVERIFY(!main->Paused());
        QCOMPARE(main->PlayingRow(), -1);
    }

    void presetsAndTheCustomPositions()
    {
        Session session;
        session.Show();
        TfrmMain* main = session.Main();
        auto* presets = main->findChild<QComboBox*>("cboxPreset");
        QCOMPARE(presets->currentText(), QString("Flat"));
        QCOMPARE(presets->toolTip(), QString("Select EQ mode"));
        QCOMPARE(Positions(main), EqualizerPositions{});

        presets->setCurrentIndex(presets->findText("Pop"));
        const EqualizerPositions pop = {-273, -4091, -4636, -3545, -1909, 0,
                                        0,    -1909, -1909, -4091, -3545, -3000};
        QCOMPARE(Positions(main), pop);

        QSlider* slider = Band(main, 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, slider->rect().center());
        slider->setValue(-7000);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
        QCOMPARE(presets->currentText(), QString("Custom"));
        EqualizerPositions custom = pop;
        custom[2] = -7000;
        QCOMPARE(Positions(main), custom);

        presets->setCurrentIndex(presets->findText("Flat"));
        QCOMPARE(Positions(main), EqualizerPositions{});
        presets->setCurrentIndex(presets->findText("Custom"));
        QCOMPARE(Positions(main), custom);

        // A preset moving the sliders saves nothing as custom.
        presets->setCurrentIndex(presets->findText("News"));
        presets->setCurrentIndex(presets->findText("Custom"));
        QCOMPARE(Positions(main), custom);
    }

    void volumeMuteAndEqualizerSwitch()
    {
        Session session;
        session.Show();
        TfrmMain* main = session.Main();
        auto* volume = main->findChild<QSlider*>("tbVolume");
        QCOMPARE(volume->toolTip(), QString("Adjust playback volume"));
        QCOMPARE(volume->value(), 65535 - main->Player().Volume());
        volume->setValue(16000);
        QCOMPARE(main->Player().Volume(), 65535 - 16000);
        QVERIFY(!main->Player().Mute());
        Press(main, "btnMute");
        QVERIFY(main->Player().Mute());
        Press(main, "btnMute");
        QVERIFY(!main->Player().Mute());
        QVERIFY(main->Player().EqualizerEnabled());
        Press(main, "btnEQ");
        QVERIFY(!main->Player().EqualizerEnabled());
        // No slider takes the keyboard.
        for (QSlider* slider : main->findChildren<QSlider*>())
            QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
    }

    void aTickWithoutALengthChangesNothing()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("a.wav"), 8000, 1, 800));
        session.Show();
        TfrmMain* main = session.Main();
        main->AudioPlayer2Timer(4000, 50, 60);
        QCOMPARE(main->findChild<QSlider*>("tbProgress")->value(), 0);
        QCOMPARE(session.Row("a.wav")->text(kColumnStatus), QString(" "));
    }

    void aFileThatCannotBePlayedStaysMarkedUntilStop()
    {
        Session session;
        QVERIFY(testsupport::WriteJunk(session.Path("bad.wav"), 3000));
        session.Show();
        TfrmMain* main = session.Main();
        QVERIFY(session.Select("bad.wav"));
        Press(main, "btnPlay");
        QCOMPARE(main->PlayingRow(), 0);
        QVERIFY(!main->Player().Playing());
        main->AudioPlayer2Timer(100, 0, 0);
        QCOMPARE(main->findChild<QSlider*>("tbProgress")->value(), 0);
        Press(main, "btnStop");
        QCOMPARE(main->PlayingRow(), -1);
        QCOMPARE(RowStateOf(session.Row("bad.wav")->text(kColumnDuration)), RowState::Idle);
    }
};

QTEST_MAIN(PlayerQTest)
#include "PlayerQTest.moc"
