#include "jobs/DiscTexts.h"

#include "audio/cd/MusicBrainzLookup.h"

DiscTexts DiscTextsFromCddb(const audio::cd::CddbAnswer& answer)
{
    DiscTexts texts;
    texts.Source = QStringLiteral("FreeDB");
    texts.Album = answer.Title;
    texts.Artist = answer.Artist;
    texts.Genre = answer.Genre;
    texts.Year = answer.Year;
    for (const QString& title : answer.TrackTitles)
        texts.Tracks.push_back({title, {}, {}});
    return texts;
}

DiscTexts DiscTextsFromMusicBrainz(const audio::cd::MusicBrainzRelease& release,
                                   const QString& discId, const audio::cd::CdToc& toc)
{
    DiscTexts texts;
    texts.Source = QStringLiteral("MusicBrainz");
    texts.ReleaseId = release.Id;
    texts.Album = release.Title;
    texts.Artist = release.Artist;
    texts.Year = release.Year;
    int audioIndex = 0;
    for (const audio::cd::CdTrack& track : audio::cd::TocTracks(toc)) {
        DiscTrackTexts entry;
        if (track.Mode == audio::cd::kModeAudio) {
            if (size_t(audioIndex) < release.Tracks.size()) {
                entry.Title = release.Tracks[size_t(audioIndex)].Title;
                entry.Artist = release.Tracks[size_t(audioIndex)].Artist;
            }
            entry.Tags = audio::cd::MusicBrainzTags(release, audioIndex, discId);
            ++audioIndex;
        }
        texts.Tracks.push_back(std::move(entry));
    }
    return texts;
}
