#include "player/AudioPlayer2.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

using audio::SampleArray;
using audio::TAudioPlayer2;

// Plays through the real QAudioSink on the sound server named by PULSE_SERVER (scripts/test
// starts one with a null sink).
class PlayerSinkQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("PULSE_SERVER is not set: no sound server to play through");
        qunsetenv("VIREO_AUDIO_OUTPUT");
    }

    void PlaysThroughTheSoundServerToTheEnd()
    {
        constexpr int kRate = 44100;
        constexpr int kFrames = 4410; // 100 ms per array
        constexpr int kArrays = 8;
        TAudioPlayer2 player;
        QVERIFY(player.OutputDeviceCount() >= 1);
        player.SetFormat(kRate, 2);
        player.SetEqualizer(std::vector<float>{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -6});
        int loaded = 0;
        int endArrays = 0;
        qint64 lastTick = -1;
        bool ticksInOrder = true;
        auto feed = [&] {
            if (loaded == kArrays) {
                player.LoadArray(SampleArray());
                return;
            }
            std::vector<float> samples(size_t(kFrames) * 2);
            for (int i = 0; i < kFrames; ++i) {
                const float v =
                    0.25f *
                    float(std::sin(2 * std::numbers::pi * 440.0 * (loaded * kFrames + i) / kRate));
                samples[size_t(2 * i)] = samples[size_t(2 * i + 1)] = v;
            }
            player.LoadArray(SampleArray(std::move(samples), 2));
            ++loaded;
        };
        connect(&player, &TAudioPlayer2::OnRequestOnLoadArray, this, feed);
        connect(&player, &TAudioPlayer2::OnEndArrayPlay, this, [&] {
            ++endArrays;
            feed();
        });
        connect(&player, &TAudioPlayer2::OnTimer, this, [&](qint64 current, qint64, qint64) {
            ticksInOrder =
                ticksInOrder && current >= lastTick && current <= qint64(loaded) * kFrames;
            lastTick = current;
        });
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Play();
        QCOMPARE(player.ErrorCode(), 0);
        QVERIFY(ended.wait(30000));
        QCOMPARE(loaded, kArrays);
        QCOMPARE(endArrays, kArrays);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(player.PlayedSamples(), qint64(kArrays) * kFrames);
        QVERIFY(ticksInOrder);
        QVERIFY(lastTick > 0);
    }

    void StopWhilePlayingOnTheSink()
    {
        TAudioPlayer2 player;
        player.SetFormat(48000, 1);
        QSignalSpy requests(&player, &TAudioPlayer2::OnRequestOnLoadArray);
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Play();
        QCOMPARE(player.ErrorCode(), 0);
        QVERIFY(requests.wait(10000));
        player.LoadArray(SampleArray(std::vector<float>(48000 * 5, 0.1f), 1));
        QTRY_VERIFY_WITH_TIMEOUT(player.PlayedSamples() > 0, 15000);
        player.SetVolume(30000);
        player.SetMute(true);
        player.Stop();
        QVERIFY(!player.Playing());
        QVERIFY(player.PlayedSamples() > 0);
        QVERIFY(player.PlayedSamples() < 48000 * 5);
        // Stop joined the audio thread: whatever it posted is delivered here, and raises nothing.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 0);
    }
};

QTEST_MAIN(PlayerSinkQTest)
#include "PlayerSinkQTest.moc"
