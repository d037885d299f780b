#pragma once
// A CDDB server over HTTP on 127.0.0.1 for the ripper's tests: it knows one disc, answers
// "cddb query" and "cddb read" for it and "202 No match" for any other, and records every request.

#include "support/LoopbackHttpServer.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace testsupport {

struct CddbEntry
{
    QString Category = QStringLiteral("rock");
    QString Artist, Title, Genre;
    int Year = 0;
    QStringList TrackTitles; // one per track of the disc, data tracks included
};

// Serves on a free port of 127.0.0.1 from a thread of its own (a LoopbackHttpServer), so a test
// may look up while it waits on its own thread.
class CddbTestServer
{
public:
    CddbTestServer(uint32_t discId, CddbEntry entry);

    quint16 Port() const { return http_.Port(); }
    // The request lines and "cmd" texts ("cddb query ..."), "hello" and "proto" of every request.
    QStringList Requests() const;
    QStringList Commands() const;
    QStringList Hellos() const;
    QStringList Protocols() const;

    // A port on which nothing listens (taken from the system, then freed).
    static quint16 ClosedPort();

private:
    QString Answer(const QString& command) const;

    uint32_t discId_;
    CddbEntry entry_;
    LoopbackHttpServer http_; // last: it answers from the members above

};

} // namespace testsupport
