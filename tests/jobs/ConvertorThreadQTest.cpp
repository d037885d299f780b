#include "support/Decode.h"
#include "support/Tone.h"

#include "audio/AudioFile2.h"
#include "jobs/ConvertorThread.h"
#include "platform/MessageEvent.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRate = 44100;

// Stands for the window: records the progress messages it receives.
class Window : public QObject
{
public:
    std::vector<qint64> percents;
    bool otherMessage = false;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::Type()) return;
        auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->Message() == platform::kWmUser + 1 && message->WParam() == 1)
            percents.push_back(message->LParam());
        else
            otherMessage = true;
    }
};

struct Run
{
    bool succeeded = false;
    size_t messagesAtCompletion = 0;
};

} // namespace

class ConvertorThreadTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Source(const char* name, int64_t frames)
    {
        const QString path = dir_.filePath(name);
        if (!QFileInfo::exists(path)) testsupport::WriteWavTone(path, kRate, 2, frames);
        return path;
    }

    // Opens source, creates target (as an 8-bit mono WAV, small and quick), runs the worker.
    Run Convert(const QString& source, const QString& writePath, Window& window,
                const std::function<void(TConvertor&)>& before = {})
    {
        audio::TAudioFile2 reader, writer;
        reader.OpenFile(source);
        writer.SetWAVFormat(8000, 1, 8);
        writer.CreateFile(writePath);
        if (reader.ErrorCode() != 0 || writer.ErrorCode() != 0) return {};
        auto* worker = new TConvertor(&reader, &window, &writer);
        worker->SetFreeOnTerminate(true);
        Run run;
        QEventLoop loop;
        worker->SetOnTerminate([&] {
            run.succeeded = worker->Succeeded();
            run.messagesAtCompletion = window.percents.size();
            loop.quit();
        });
        if (before) before(*worker);
        worker->Start();
        loop.exec();
        QCoreApplication::processEvents();
        return run;
    }

private slots:
    void tenMinutesRiseSteadilyToOneHundred()
    {
        Window window;
        const QString target = dir_.filePath("long.wav");
        const Run run = Convert(Source("long-src.wav", int64_t(600) * kRate), target, window);
        QVERIFY(run.succeeded);
        QVERIFY(!window.otherMessage);
        // 300 blocks of two seconds, then the empty read.
        QCOMPARE(window.percents.size(), size_t(301));
        QCOMPARE(run.messagesAtCompletion, window.percents.size());
        for (size_t i = 1; i < window.percents.size(); ++i)
            QVERIFY2(window.percents[i] >= window.percents[i - 1], "falling percentage");
        QCOMPARE(window.percents[149], qint64(50));
        QCOMPARE(window.percents[299], qint64(100));
        QCOMPARE(window.percents.back(), qint64(100));
        // Two seconds of ten minutes is 0 %, six seconds 1 %.
        QCOMPARE(window.percents[0], qint64(0));
        QCOMPARE(window.percents[2], qint64(1));
        const auto decoded = testsupport::DecodeWithFFmpeg(target);
        QCOMPARE(decoded.codec, std::string("pcm_u8"));
        QVERIFY(std::llabs(decoded.frames - int64_t(600) * 8000) <= 2);
    }

    void oneBlockGivesTwoHundreds()
    {
        Window window;
        const Run run = Convert(Source("one.wav", 2 * kRate), dir_.filePath("one-out.wav"), window);
        QVERIFY(run.succeeded);
        QCOMPARE(window.percents, (std::vector<qint64>{100, 100}));
    }

    void terminatedJobStopsWithoutOneHundred()
    {
        Window window;
        const QString target = dir_.filePath("cancel.wav");
        const Run run = Convert(Source("mid.wav", 20 * kRate), target, window,
                                [](TConvertor& worker) { worker.Terminate(); });
        QVERIFY(!run.succeeded);
        QCOMPARE(window.percents, (std::vector<qint64>{10}));
        // The partial target is closed and left for the owner, which deletes it.
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(QFile::remove(target));
    }
};

QTEST_MAIN(ConvertorThreadTest)
#include "ConvertorThreadQTest.moc"
