#pragma once

#include "audio/cd/AccurateRip.h"

#include <QString>
#include <atomic>
#include <vector>

namespace audio::cd {

// What the AccurateRip database holds for a disc.
struct AccurateRipDisc
{
    enum Status
    {
        kFound,
        kNotInDatabase,
        kUnusable, // an answer refused as no usable data
        kFailed,   // the server was not reached, or not in time
    };
    Status Outcome = kFailed;
    std::vector<AccurateRipBlock> Blocks;
    QString Failure; // kUnusable and kFailed: which server and why, for the rip log
};

// Fetches the disc's dBAR file below `serverUrl` (the database's root), within `timeoutSeconds`
// as a whole and 1 MB at most. Blocks the calling thread until then or until `stop` is set.
AccurateRipDisc LookUpAccurateRip(const CdToc& toc, const QString& serverUrl, int timeoutSeconds,
                                  const std::atomic_bool* stop = nullptr);

// The verdict on audio track `audioIndex` (from 0) with the checksums it was ripped with.
AccurateRipVerdict VerdictFor(const AccurateRipDisc& disc, int audioIndex, uint32_t v1,
                              uint32_t v2);

} // namespace audio::cd
