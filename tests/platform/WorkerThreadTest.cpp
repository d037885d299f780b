#include "platform/WorkerThread.h"
#include "platform/MessageEvent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace platform;

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "WorkerThreadTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until the condition holds (or a generous bound passes, so a fault fails
// the test instead of hanging it).
template <typename Condition> bool ProcessUntil(Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class Receiver : public QObject
{
public:
    std::vector<qint64> received;
    Qt::HANDLE handledOn = nullptr;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != MessageEvent::Type()) return;
        auto* message = static_cast<MessageEvent*>(event);
        EXPECT_EQ(message->Message(), kWmUser + 1);
        received.push_back(message->LParam());
        handledOn = QThread::currentThreadId();
    }
};

class Poster : public WorkerThread
{
public:
    Poster(Receiver* receiver, int count) : receiver_(receiver), count_(count) {}

protected:
    void Execute() override
    {
        for (int i = 0; i < count_ && !Terminated(); ++i)
            PostMessage(receiver_, kWmUser + 1, 1, i);
    }

private:
    Receiver* receiver_;
    int count_;
};

class Spinner : public WorkerThread
{
public:
    std::atomic<bool> running{false};
    std::atomic<int> niceSeen{-100};

protected:
    void Execute() override
    {
        running = true;
        while (!Terminated()) {
            niceSeen = getpriority(PRIO_PROCESS, 0);
            QThread::msleep(1);
        }
    }
};

} // namespace

TEST(WorkerThread, CompletionRunsOnTheUserInterfaceThreadAfterEveryPostedMessage)
{
    App();
    Receiver receiver;
    auto* worker = new Poster(&receiver, 500);
    size_t seenAtCompletion = 0;
    Qt::HANDLE completedOn = nullptr;
    bool completed = false;
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([&] {
        seenAtCompletion = receiver.received.size();
        completedOn = QThread::currentThreadId();
        completed = true;
    });
    QPointer<WorkerThread> watch(worker);
    worker->Start();
    ASSERT_TRUE(ProcessUntil([&] { return completed && watch.isNull(); }));
    EXPECT_EQ(seenAtCompletion, 500u);
    EXPECT_EQ(completedOn, QThread::currentThreadId());
    EXPECT_EQ(receiver.handledOn, QThread::currentThreadId());
    for (size_t i = 0; i < receiver.received.size(); ++i)
        ASSERT_EQ(receiver.received[i], qint64(i));
}

TEST(WorkerThread, TerminateStopsTheLoopAndKeepsTheObjectWithoutFreeOnTerminate)
{
    App();
    Spinner worker;
    bool completed = false;
    worker.SetOnTerminate([&] { completed = true; });
    worker.Start();
    ASSERT_TRUE(ProcessUntil([&] { return worker.running.load(); }));
    worker.Terminate();
    ASSERT_TRUE(ProcessUntil([&] { return completed; }));
    EXPECT_TRUE(worker.Terminated());
}

TEST(WorkerThread, PriorityReachesTheRunningThread)
{
    App();
    Spinner worker;
    bool completed = false;
    worker.SetOnTerminate([&] { completed = true; });
    worker.SetPriority(ThreadPriority::BelowNormal);
    worker.Start();
    ASSERT_TRUE(ProcessUntil([&] { return worker.niceSeen.load() == 5; }));
    worker.SetPriority(ThreadPriority::Idle);
    EXPECT_TRUE(ProcessUntil([&] { return worker.niceSeen.load() == 19; }));
    worker.Terminate();
    ASSERT_TRUE(ProcessUntil([&] { return completed; }));
}

TEST(MessageEvent, SendFromAnotherThreadReturnsAfterTheHandlerRan)
{
    App();
    Receiver receiver;
    std::atomic<size_t> seenAfterSend{0};
    std::atomic<bool> done{false};
    std::thread sender([&] {
        SendMessage(&receiver, kWmUser + 1, 1, 42);
        seenAfterSend = receiver.received.size();
        done = true;
    });
    ASSERT_TRUE(ProcessUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(seenAfterSend.load(), 1u);
    EXPECT_EQ(receiver.handledOn, QThread::currentThreadId());
}

TEST(ThreadPriority, NiceValues)
{
    EXPECT_EQ(NiceValueFor(ThreadPriority::AboveNormal), -5);
    EXPECT_EQ(NiceValueFor(ThreadPriority::Normal), 0);
    EXPECT_EQ(NiceValueFor(ThreadPriority::BelowNormal), 5);
    EXPECT_EQ(NiceValueFor(ThreadPriority::Idle), 19);
}
