#include "player/AudioPlayer2.h"

#include <QTest>
#include <vector>

using audio::SampleArray;
using audio::TAudioPlayer2;

class PlayerReplayGainQTest : public QObject
{
    Q_OBJECT
private slots:
    // What sounds is the loaded array scaled by the file's gain, and never beyond full scale.
    void arraysSoundScaledAndClamped_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<float>("heard");
        QTest::newRow("no gain") << 1.0f << 0.8f;
        QTest::newRow("-6 dB") << 0.5f << 0.4f;
        QTest::newRow("+6 dB clamps") << 2.0f << 1.0f;
    }

    void arraysSoundScaledAndClamped()
    {
        QFETCH(float, factor);
        QFETCH(float, heard);
        TAudioPlayer2 player;
        player.SetEqualizerEnabled(false);
        player.SetFormat(8000, 2);
        player.SetReplayGain(factor);
        player.Play();
        QCOMPARE(player.ErrorCode(), 0);
        player.LoadArray(SampleArray(std::vector<float>(8000 * 2, 0.8f), 2));
        QTRY_VERIFY_WITH_TIMEOUT(player.PlayedSamples() >= 64, 10000);
        const SampleArray now = player.GetPlayingSamples(32);
        QVERIFY(!now.IsEmpty());
        for (size_t i = 0; i < now.SampleCount(); ++i)
            QVERIFY2(qAbs(now[i] - heard) < 1e-6f, qPrintable(QString::number(now[i])));
        player.Stop();
    }
};

QTEST_GUILESS_MAIN(PlayerReplayGainQTest)
#include "PlayerReplayGainQTest.moc"
