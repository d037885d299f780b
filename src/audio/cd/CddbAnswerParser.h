#pragma once

#include "audio/cd/CdDisc.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace audio::cd {

// The limits an answer of a CDDB server is held to: anything beyond them is refused.
inline constexpr qint64 kCddbMaxAnswerBytes = 1024 * 1024;
inline constexpr int kCddbMaxMatches = 100;

// The protocol's "cddb query" command for a disc: its id, track count, the frame offset of every
// track (lead-in included) and the play time in seconds, one space between the fields.
QString CddbQueryCommand(const CdToc& toc);

// What the server said to a "cddb query".
struct CddbQueryReply
{
    enum Status
    {
        kMatch,     // Category and DiscId name the entry to read
        kNoMatch,   // 202, or a list without a match
        kRefused,   // over the limits, or not an answer of the protocol; Failure says why
    };
    Status Outcome = kRefused;
    QString Category, DiscId;
    int Matches = 0;
    QString Failure;
};
CddbQueryReply ParseCddbQueryReply(const QByteArray& answer);

// An xmcd entry (the answer to "cddb read" after its "210" line, or a cached entry).
struct CddbEntryTexts
{
    bool Valid = false; // a "210" answer (or a bare entry) with a DTITLE
    QString Artist, Title, Genre;
    int Year = 0;
    std::vector<QString> TrackTitles; // `trackCount` of them, empty where the entry names none
};
// `answer` may start with the "210" status line; a "401" or any other status is not valid.
CddbEntryTexts ParseCddbEntry(const QByteArray& answer, int trackCount);

} // namespace audio::cd
