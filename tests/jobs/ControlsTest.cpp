#include "jobs/ConversionControl.h"
#include "jobs/InformationControl.h"
#include "support/TestRegistry.h"
#include "support/Tone.h"

#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

TEST(TPAVO, WithoutRegistrationIsUnavailableWithAMessageToShow)
{
    testsupport::TestRegistry registry(testsupport::TestRegistry::Pavo::Leave);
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
    EXPECT_FALSE(info.GetInformation(registry.FilePath(QStringLiteral("x.wav"))));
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
    testsupport::TestRegistry registry;
    ASSERT_EQ(registry.Result(), 0);
    TPAVO pavo;
    ASSERT_TRUE(pavo.IsAvailable()) << pavo.ErrorText().toStdString();
    Waiter waiter;
    pavo.OnProcess = [&waiter](double current, double total) { waiter.Process(current, total); };
    pavo.OnError = [&waiter](const QString& text) { waiter.Error(text); };

    const QString source = registry.FilePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(testsupport::WriteWavTone(source, 44100, 2, 44100 / 2));
    const QString target = registry.FilePath(QStringLiteral("tone"));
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
    EXPECT_TRUE(pavo.SetFileName(registry.FilePath(QStringLiteral("missing.wav")), target));
    ASSERT_TRUE(pavo.StartConvert());
    waiter.Wait();
    EXPECT_EQ(waiter.Events(), 0);
    EXPECT_TRUE(waiter.ErrorText().contains(QStringLiteral("missing.wav")));
}

} // namespace
