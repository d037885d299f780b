#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP (the end of a desktop session, Ctrl+C in the terminal that
// started the program) into an orderly end of the message loop, so that what the program writes
// at exit is still written. The handler only writes a byte into a pipe; the loop reads it.
// Create once, on the user-interface thread, after the application object.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Received(int signal);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
