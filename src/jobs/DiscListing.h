#pragma once

#include "jobs/DiscTexts.h"
#include "jobs/RipJob.h"

#include <QString>
#include <vector>

namespace audio {
class TAudioCDGrabber2;
}

// One audio track of the disc as the ripper lists it and a rip takes it.
struct ListedTrack
{
    RipTrack Rip;   // Row: its position in the listing
    int Number = 0; // on the disc
};

// The disc as a rip names and tags it: the lookup's texts when one named the disc, else the
// disc's CD-TEXT; each track's artist its own where the source gives one, else the disc's; a
// track without a title "SessionN_TrackM"; with every track the lookup's further tags (the
// MusicBrainz ids, album artist, disc numbers, barcode, label).
struct DiscListing
{
    QString Album, Artist, Genre;
    int Year = 0;
    QString ReleaseId; // the MusicBrainz release that named the disc, for its cover
    std::vector<ListedTrack> Tracks;
};

// Walks the grabber's sessions and tracks (moving its current ones) over the disc it has read.
DiscListing ListDisc(audio::TAudioCDGrabber2& grabber, const DiscTexts* looked);
