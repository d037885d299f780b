#include "jobs/PAVO.h"
#include "jobs/PAVOI.h"
#include "platform/ComponentFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

const QString kLibrary = QStringLiteral(VIREO_BINARY_DIR "/libPAVO.so");

// Points the component layer at a registry of a temporary folder while it lives.
class ScopedRegistry
{
public:
    explicit ScopedRegistry(bool registerLibrary)
    {
        previous_ = qgetenv("VIREO_COMPONENT_REGISTRY");
        qputenv("VIREO_COMPONENT_REGISTRY",
                dir_.filePath(QStringLiteral("components.ini")).toLocal8Bit());
        if (registerLibrary) result_ = platform::RegisterComponentFileResult(kLibrary, true);
    }
    ~ScopedRegistry() { qputenv("VIREO_COMPONENT_REGISTRY", previous_); }
    long Result() const { return result_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    long result_ = 0;
};

// A 16-bit PCM WAV of a 440 Hz sine.
void WriteWav(const QString& path, int rate, int channels, double seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto frames = quint32(std::lround(seconds * rate));
    const quint32 dataBytes = frames * channels * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate)
        << quint32(rate * channels * 2) << quint16(channels * 2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out << qint16(std::lround(12000 * std::sin(2 * M_PI * 440 * i / rate)));
}

TEST(TPAVO, WithoutRegistrationIsUnavailableWithAMessageToShow)
{
    ScopedRegistry registry(false);
    TPAVO pavo;
    EXPECT_FALSE(pavo.IsAvailable());
    EXPECT_TRUE(pavo.ErrorText().startsWith(
        QStringLiteral("The conversion component is not registered: run vireo-regsvr")))
        << pavo.ErrorText().toStdString();
    EXPECT_FALSE(pavo.SetFormat(QStringLiteral(".flac"), 11, 0, 0, 2));
    EXPECT_FALSE(pavo.StartConvert());
    TPAVOI info;
    EXPECT_FALSE(info.IsAvailable());
    EXPECT_TRUE(info.ErrorText().startsWith(
        QStringLiteral("The media information component is not registered: run vireo-regsvr")));
    EXPECT_FALSE(info.GetInformation(registry.Path(QStringLiteral("x.wav"))));
}

class Waiter
{
public:
    void Process(double current, double total)
    {
        std::lock_guard lock(mutex_);
        ++events_;
        if (current == 100.0 && total == 100.0) done_ = true;
        changed_.notify_all();
    }
    void Error(const QString& text)
    {
        std::lock_guard lock(mutex_);
        error_ = text;
        done_ = true;
        changed_.notify_all();
    }
    // Safety net against a hung conversion, not a measure of speed.
    void Wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::minutes(2), [this] { return done_; });
    }
    int Events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    QString ErrorText()
    {
        std::lock_guard lock(mutex_);
        return error_;
    }
    void Reset()
    {
        std::lock_guard lock(mutex_);
        done_ = false;
        events_ = 0;
        error_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    int events_ = 0;
    QString error_;
};

TEST(TPAVO, ConvertsThroughTheControlAndReportsProgressAndFailures)
{
    ScopedRegistry registry(true);
    ASSERT_EQ(registry.Result(), 0);
    TPAVO pavo;
    ASSERT_TRUE(pavo.IsAvailable()) << pavo.ErrorText().toStdString();
    Waiter waiter;
    pavo.OnProcess = [&waiter](double current, double total) { waiter.Process(current, total); };
    pavo.OnError = [&waiter](const QString& text) { waiter.Error(text); };

    const QString source = registry.Path(QStringLiteral("tone.wav"));
    WriteWav(source, 44100, 2, 0.5);
    const QString target = registry.Path(QStringLiteral("tone"));
    EXPECT_TRUE(pavo.SetFormat(QStringLiteral(".flac"), 11, 0, 44100, 2));
    EXPECT_TRUE(pavo.SetFileName(source, target));
    pavo.SetPriority(3);
    EXPECT_EQ(pavo.Priority(), 3);
    ASSERT_TRUE(pavo.StartConvert());
    waiter.Wait();
    EXPECT_TRUE(waiter.ErrorText().isEmpty());
    EXPECT_GE(waiter.Events(), 2);
    EXPECT_EQ(pavo.Return(), 1);
    EXPECT_GT(QFileInfo(target + QStringLiteral(".flac")).size(), 1000);

    TPAVOI info;
    ASSERT_TRUE(info.IsAvailable());
    info.SetFormatID(5);
    ASSERT_TRUE(info.GetInformation(target + QStringLiteral(".flac")));
    EXPECT_EQ(info.FormatString(), QStringLiteral("flac"));
    EXPECT_EQ(info.Sample(), 44100);
    EXPECT_EQ(info.Channels(), 2);
    EXPECT_EQ(info.CodecName(), QStringLiteral("AC3"));
    EXPECT_NEAR(info.Duration(), 500, 5);

    waiter.Reset();
    EXPECT_TRUE(pavo.SetFileName(registry.Path(QStringLiteral("missing.wav")), target));
    ASSERT_TRUE(pavo.StartConvert());
    waiter.Wait();
    EXPECT_EQ(waiter.Events(), 0);
    EXPECT_TRUE(waiter.ErrorText().contains(QStringLiteral("missing.wav")));
}

} // namespace
