#include "player/AudioPlayer2.h"
#include "player/output/NullOutput.h"
#include "support/TestSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

using audio::SampleArray;
using audio::TAudioPlayer2;

namespace {

// A ramp makes every frame recognisable: frame f of the stream holds f / kScale on every channel.
constexpr float kScale = 1.0e6f;

SampleArray RampArray(qint64 firstFrame, int frames, int channels)
{
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            samples[size_t(i * channels + ch)] = float(firstFrame + i) / kScale;
    return SampleArray(std::move(samples), channels);
}

// Delivers every event posted so far. Once Stop (or the end of play) has joined the audio thread
// nothing more can be posted, so what arrives here is all that ever will.
void DrainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Counts every event the player raises.
struct EventSpies
{
    QSignalSpy requests;
    QSignalSpy endArrays;
    QSignalSpy endPlays;
    QSignalSpy ticks;

    explicit EventSpies(TAudioPlayer2& player)
        : requests(&player, &TAudioPlayer2::OnRequestOnLoadArray),
          endArrays(&player, &TAudioPlayer2::OnEndArrayPlay),
          endPlays(&player, &TAudioPlayer2::OnEndPlay), ticks(&player, &TAudioPlayer2::OnTimer)
    {
    }
    qsizetype Total() const
    {
        return requests.count() + endArrays.count() + endPlays.count() + ticks.count();
    }
};

// Answers every request and every end of array with one array, as the windows do, and an empty
// array once `arrays` arrays have been handed over. Records what the player reports.
struct Feeder
{
    TAudioPlayer2& player;
    int arrays;
    int frames;
    int channels;
    int loaded = 0;
    int emptyAnswers = 0;
    int requests = 0;
    int endArrays = 0;
    int endPlays = 0;
    int endArraysAtEndPlay = -1;
    std::vector<qint64> ticks; // CurrentSamples of every OnTimer
    bool tickValuesSound = true;
    bool playingSamplesMatch = true;

    Feeder(TAudioPlayer2& p, int a, int f, int c) : player(p), arrays(a), frames(f), channels(c)
    {
        QObject::connect(&player, &TAudioPlayer2::OnRequestOnLoadArray, [this] {
            ++requests;
            Feed();
        });
        QObject::connect(&player, &TAudioPlayer2::OnEndArrayPlay, [this] {
            ++endArrays;
            Feed();
        });
        QObject::connect(&player, &TAudioPlayer2::OnEndPlay, [this] {
            ++endPlays;
            endArraysAtEndPlay = endArrays;
        });
        QObject::connect(&player, &TAudioPlayer2::OnTimer,
                         [this](qint64 cur, qint64 l, qint64 r) { Tick(cur, l, r); });
    }

    void Feed()
    {
        if (loaded == arrays) {
            ++emptyAnswers;
            player.LoadArray(SampleArray());
            return;
        }
        player.LoadArray(RampArray(qint64(loaded) * frames, frames, channels));
        ++loaded;
    }

    void Tick(qint64 current, qint64 left, qint64 right)
    {
        const qint64 largest = std::max({current, left, right});
        if (largest != current || left < 0 || left > 100 || right < 0 || right > 100 ||
            current > qint64(loaded) * frames || current != player.PlayedSamples() ||
            (!ticks.empty() && current < ticks.back()))
            tickValuesSound = false;
        ticks.push_back(current);
        if (current >= 16) {
            const SampleArray now = player.GetPlayingSamples(16);
            const qint64 newest = current - 1;
            if (now.FrameCount() != 16 ||
                std::abs(now[size_t(15 * channels)] - float(newest) / kScale) > 1e-6f ||
                std::abs(now[0] - float(newest - 15) / kScale) > 1e-6f)
                playingSamplesMatch = false;
        }
    }
};

} // namespace

class PlayerContractQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("VIREO_AUDIO_OUTPUT", "null"); }

    void PlaysToTheEndWithOneEventPerArray()
    {
        TAudioPlayer2 player;
        player.SetFormat(8000, 2);
        Feeder feeder(player, 6, 400, 2); // six arrays of 50 ms
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Play();
        QCOMPARE(player.ErrorCode(), 0);
        QVERIFY(ended.wait(20000));
        QCOMPARE(feeder.loaded, 6);
        QCOMPARE(feeder.endArrays, 6);
        QCOMPARE(feeder.endPlays, 1);
        QCOMPARE(feeder.endArraysAtEndPlay, 6);
        QVERIFY(feeder.requests >= 1);
        QVERIFY(feeder.emptyAnswers >= 1);
        QCOMPARE(player.PlayedSamples(), qint64(6 * 400));
        QVERIFY(!feeder.ticks.empty());
        QVERIFY(feeder.tickValuesSound);
        QVERIFY(feeder.playingSamplesMatch);
        QVERIFY(!player.Playing());
    }

    void EmptyAnswerToFirstRequestEndsPlay()
    {
        TAudioPlayer2 player;
        player.SetFormat(44100, 1);
        Feeder feeder(player, 0, 1, 1);
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Play();
        QVERIFY(ended.wait(10000));
        QCOMPARE(feeder.endArrays, 0);
        QCOMPARE(player.PlayedSamples(), qint64(0));
    }

    void StopRaisesNoEndPlayAndKeepsThePosition()
    {
        TAudioPlayer2 player;
        player.SetFormat(8000, 1);
        Feeder feeder(player, 100, 800, 1);
        QSignalSpy timer(&player, &TAudioPlayer2::OnTimer);
        player.Play();
        QVERIFY(timer.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(player.PlayedSamples() > 0, 10000);
        const EventSpies afterStop(player);
        player.Stop();
        const qint64 reached = player.PlayedSamples();
        QVERIFY(reached > 0);
        QVERIFY(!player.Playing());
        QVERIFY(player.GetPlayingSamples(64).IsEmpty());
        DrainEvents();
        QCOMPARE(afterStop.Total(), 0);
        QCOMPARE(player.PlayedSamples(), reached);

        // A second run to its end: had the Stop raised OnEndPlay, or left an event behind, the
        // counts below would show it.
        feeder.arrays = feeder.loaded + 2;
        const int endArraysBefore = feeder.endArrays;
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Play();
        QCOMPARE(player.PlayedSamples(), qint64(0));
        QVERIFY(ended.wait(20000));
        QCOMPARE(feeder.endPlays, 1);
        QCOMPARE(feeder.endArrays - endArraysBefore, 2);
        QCOMPARE(player.PlayedSamples(), qint64(2 * 800));
    }

    // A handler may stop or restart the player inside any event: the run it ends raises nothing
    // more, and a restarted run counts only its own arrays and frames.
    void HandlerStoppingOrRestartingInsideAnEvent()
    {
        enum class Event
        {
            Request,
            EndArray,
            Tick,
            EndPlay
        };
        struct Case
        {
            const char* name;
            Event event;
            bool restart;
        };
        const Case cases[] = {{"stop in request", Event::Request, false},
                              {"stop in end of array", Event::EndArray, false},
                              {"stop in tick", Event::Tick, false},
                              {"restart in request", Event::Request, true},
                              {"restart in end of array", Event::EndArray, true},
                              {"restart in tick", Event::Tick, true},
                              {"restart in end of play", Event::EndPlay, true}};
        constexpr int kFrames = 400; // 50 ms at 8000 Hz
        for (const Case& c : cases) {
            TAudioPlayer2 player;
            player.SetFormat(8000, 1);
            Feeder feeder(player, 4, kFrames, 1);
            bool acted = false;
            int endArraysAtAct = 0;
            int endPlaysAtAct = 0;
            // What the feeder had seen once the handler's Stop returned.
            std::array<size_t, 4> seenAtStop{};
            const auto seen = [&feeder] {
                return std::array<size_t, 4>{size_t(feeder.requests), size_t(feeder.endArrays),
                                             feeder.ticks.size(), size_t(feeder.endPlays)};
            };
            const auto act = [&] {
                if (acted) return;
                acted = true;
                endArraysAtAct = feeder.endArrays;
                endPlaysAtAct = feeder.endPlays;
                if (!c.restart) {
                    player.Stop();
                    seenAtStop = seen();
                    return;
                }
                feeder.arrays = feeder.loaded + 2;
                player.Play();
            };
            switch (c.event) {
            case Event::Request:
                connect(&player, &TAudioPlayer2::OnRequestOnLoadArray, this, act);
                break;
            case Event::EndArray:
                connect(&player, &TAudioPlayer2::OnEndArrayPlay, this, act);
                break;
            case Event::Tick:
                connect(&player, &TAudioPlayer2::OnTimer, this, act);
                break;
            case Event::EndPlay:
                connect(&player, &TAudioPlayer2::OnEndPlay, this, act);
                break;
            }
            player.Play();
            QTRY_VERIFY2_WITH_TIMEOUT(acted, c.name, 10000);
            if (!c.restart) {
                QVERIFY2(!player.Playing(), c.name);
                DrainEvents();
                QVERIFY2(seen() == seenAtStop, c.name);
                QVERIFY2(feeder.endPlays == 0, c.name);
                continue;
            }
            QTRY_VERIFY2_WITH_TIMEOUT(feeder.endPlays == endPlaysAtAct + 1, c.name, 20000);
            QVERIFY2(!player.Playing(), c.name);
            DrainEvents();
            QVERIFY2(feeder.endArrays - endArraysAtAct == 2, c.name);
            QVERIFY2(feeder.endPlays == endPlaysAtAct + 1, c.name);
            QVERIFY2(player.PlayedSamples() == 2 * kFrames, c.name);
        }
    }

    // The user-interface thread stalls for half a second in a handler while a tone plays; the
    // audio thread keeps the output fed from what is queued, so the output hears the tone whole.
    // Answers after the first are a tenth of a second, so what is queued is the player's lead.
    void BusyUserInterfaceThreadLeavesNoGap()
    {
        constexpr int kRate = 22050;
        constexpr qint64 kTotal = 3 * kRate;
        const std::vector<float> tone = test_signals::Sine(440.0, kRate, size_t(kTotal), 1, 0.5f);
        auto record = std::make_shared<audio::NullOutputRecord>();
        TAudioPlayer2 player;
        player.SetOutputFactory([record] { return std::make_unique<audio::NullOutput>(record); });
        player.SetFormat(kRate, 1);
        qint64 loaded = 0;
        const auto feed = [&] { // an empty array once the whole tone is loaded
            const qint64 frames =
                std::min<qint64>(loaded == 0 ? kRate / 2 : kRate / 10, kTotal - loaded);
            const auto from = tone.begin() + ptrdiff_t(loaded);
            player.LoadArray(SampleArray(std::vector<float>(from, from + ptrdiff_t(frames)), 1));
            loaded += frames;
        };
        connect(&player, &TAudioPlayer2::OnRequestOnLoadArray, this, feed);
        connect(&player, &TAudioPlayer2::OnEndArrayPlay, this, feed);
        qint64 blockedAt = -1;
        size_t consumedBefore = 0;
        size_t consumedAfter = 0;
        connect(&player, &TAudioPlayer2::OnTimer, this, [&](qint64 current, qint64, qint64) {
            if (blockedAt >= 0 || current < kRate) return;
            blockedAt = current;
            consumedBefore = record->SampleCount();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            consumedAfter = record->SampleCount();
        });
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Play();
        QCOMPARE(player.ErrorCode(), 0);
        QVERIFY(ended.wait(20000));
        QCOMPARE(ended.count(), 1);
        QCOMPARE(loaded, kTotal);
        // The stall came while more than its length of tone was still to play, and the output
        // went on consuming during it.
        QVERIFY(blockedAt >= kRate && blockedAt < kTotal - kRate / 2);
        QVERIFY(consumedAfter > consumedBefore);
        // What sounded is the tone, every sample in order; the output ran dry only before the
        // first answer and after the last frame, never in between.
        const std::vector<float> heard = record->Samples();
        QCOMPARE(heard.size(), tone.size());
        const auto mismatch = std::mismatch(heard.begin(), heard.end(), tone.begin());
        QCOMPARE(mismatch.first - heard.begin(), ptrdiff_t(tone.size()));
        for (const int64_t at : record->StarvedAt())
            QVERIFY2(at == 0 || at == kTotal, qPrintable(QString::number(at)));
        QCOMPARE(player.PlayedSamples(), kTotal);
    }

    void IdlePlayerIsHarmless()
    {
        TAudioPlayer2 player;
        QSignalSpy ended(&player, &TAudioPlayer2::OnEndPlay);
        player.Stop();
        player.Reset();
        player.LoadArray(RampArray(0, 100, 2));
        player.LoadArray(SampleArray());
        player.Stop();
        QCOMPARE(player.ErrorCode(), 0);
        QCOMPARE(player.PlayedSamples(), qint64(0));
        QVERIFY(player.GetPlayingSamples(16).IsEmpty());
        QCOMPARE(ended.count(), 0);
    }

    void PlayWithoutFormatFails()
    {
        TAudioPlayer2 player;
        QSignalSpy requests(&player, &TAudioPlayer2::OnRequestOnLoadArray);
        player.SetFormat(0, 0);
        player.Play();
        QVERIFY(player.ErrorCode() != 0);
        QVERIFY(!player.Playing());
        player.SetFormat(22050, 1);
        player.Play();
        QCOMPARE(player.ErrorCode(), 0);
        QVERIFY(requests.wait(10000));
        player.Stop();
    }

    void ResetDropsQueuedDataAndAsksAgain()
    {
        TAudioPlayer2 player;
        player.SetFormat(8000, 1);
        QSignalSpy requests(&player, &TAudioPlayer2::OnRequestOnLoadArray);
        QSignalSpy endArray(&player, &TAudioPlayer2::OnEndArrayPlay);
        player.Play();
        QVERIFY(requests.wait(10000));
        player.LoadArray(RampArray(0, 80000, 1)); // ten seconds
        QTRY_VERIFY_WITH_TIMEOUT(player.PlayedSamples() > 0, 10000);
        requests.clear();
        player.Reset();
        const qint64 atReset = player.PlayedSamples();
        QVERIFY(requests.wait(10000)); // the queue is empty again
        QCOMPARE(endArray.count(), 0);
        QVERIFY(player.PlayedSamples() >= atReset);
        QVERIFY(player.PlayedSamples() < 80000);
        player.Stop();
    }

    void EqualizerShapesWhatSounds()
    {
        constexpr int kRate = 44100;
        TAudioPlayer2 player;
        player.SetFormat(kRate, 1);
        std::vector<float> gains(audio::kBands, 0.0f);
        gains[6] = 12.0f;
        player.SetEqualizer(gains);
        QSignalSpy requests(&player, &TAudioPlayer2::OnRequestOnLoadArray);
        player.Play();
        QVERIFY(requests.wait(10000));
        const double hz = audio::Equalizer::kCentres[6];
        player.LoadArray(SampleArray(test_signals::Sine(hz, kRate, kRate * 3, 1, 0.1f), 1));
        const auto peakHeard = [&player] {
            const SampleArray heard = player.GetPlayingSamples(4096);
            float peak = 0;
            for (size_t i = 0; i < heard.SampleCount(); ++i)
                peak = std::max(peak, std::abs(heard[i]));
            return peak;
        };
        QTRY_VERIFY_WITH_TIMEOUT(player.PlayedSamples() > kRate / 2, 10000);
        QVERIFY(std::abs(peakHeard() - 0.398f) < 0.03f); // +12 dB
        player.SetEqualizerEnabled(false);
        const qint64 switched = player.PlayedSamples();
        QTRY_VERIFY_WITH_TIMEOUT(player.PlayedSamples() > switched + kRate / 2, 10000);
        QVERIFY(std::abs(peakHeard() - 0.1f) < 0.01f);
        player.Stop();
    }

    void ConversionsUseTheFormatSetLast()
    {
        struct Case
        {
            int rate;
            qint64 ms;
            qint64 frames;
        };
        const Case cases[] = {{44100, 400, 17640},
                              {22050, 166, 3660},
                              {48000, 1000, 48000},
                              {8000, 0, 0},
                              {11025, 2000, 22050}};
        TAudioPlayer2 player;
        for (const Case& c : cases) {
            player.SetFormat(c.rate, 2);
            QCOMPARE(player.MillisecondsToSamples(c.ms), c.frames);
            QCOMPARE(player.SamplesToMilliseconds(c.frames), c.ms);
        }
    }

    void MixerLinesVolumeAndSwitches()
    {
        TAudioPlayer2 player;
        QVERIFY(player.MixerLineCount() >= 1);
        bool sawWave = false;
        for (int index = 0; index <= player.MixerLineCount(); ++index) {
            player.SetMixerLine(index);
            sawWave = sawWave || player.MixerLineIsWave();
        }
        QVERIFY(sawWave);
        player.SetMixerLine(player.MixerLineCount());
        QVERIFY(!player.MixerLineIsWave());
        player.SetMixerLine(0);
        player.SetVolume(12345);
        QCOMPARE(player.Volume(), 12345);
        player.SetVolume(70000);
        QCOMPARE(player.Volume(), 65535);
        player.SetMute(true);
        QVERIFY(player.Mute());
        QVERIFY(player.EqualizerEnabled());
        player.SetEqualizerEnabled(false);
        QVERIFY(!player.EqualizerEnabled());
        QVERIFY(player.OutputDeviceCount() >= 1);
        QVERIFY(!player.OutputDeviceName(0).isEmpty());
        player.SetOutputDevice(0);
        QCOMPARE(player.OutputDevice(), 0);
        player.SetOutputDevice(player.OutputDeviceCount());
        QVERIFY(player.OutputDevice() >= 0 && player.OutputDevice() < player.OutputDeviceCount());
        player.SetTuning(10);
        QCOMPARE(player.Tuning(), 10);
    }
};

QTEST_MAIN(PlayerContractQTest)
#include "PlayerContractQTest.moc"
