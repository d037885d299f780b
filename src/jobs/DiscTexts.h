#pragma once

#include "audio/cd/CdDisc.h"
#include "audio/cd/CddbLookup.h"
#include "audio/cd/MusicBrainz.h"

#include <QString>
#include <utility>
#include <vector>

// One track's texts from a lookup, and the further tags it brings (MusicBrainz ids, ...).
struct DiscTrackTexts
{
    QString Title, Artist;
    std::vector<std::pair<QString, QString>> Tags;
};

// What one lookup knows of a disc, whichever source answered.
struct DiscTexts
{
    QString Source; // "MusicBrainz" or "FreeDB"
    QString ReleaseId; // of MusicBrainz
    QString Album, Artist, Genre;
    int Year = 0;
    std::vector<DiscTrackTexts> Tracks; // by disc order, every track of the table of contents
};

DiscTexts DiscTextsFromCddb(const audio::cd::CddbAnswer& answer);
// The release's tracks are the disc's audio tracks in order; data tracks get no texts.
DiscTexts DiscTextsFromMusicBrainz(const audio::cd::MusicBrainzRelease& release,
                                   const QString& discId, const audio::cd::CdToc& toc);
