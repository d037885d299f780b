#include "jobs/DiscListing.h"

#include "audio/cd/AudioCDGrabber2.h"
#include "jobs/RipRules.h"

DiscListing ListDisc(audio::TAudioCDGrabber2& grabber, const DiscTexts* looked)
{
    DiscListing disc;
    const bool discText = !looked && grabber.HasDiscText();
    if (looked) {
        disc.Album = looked->Album;
        disc.Artist = looked->Artist;
        disc.Genre = looked->Genre;
        disc.Year = looked->Year;
        disc.ReleaseId = looked->ReleaseId;
    } else if (discText) {
        disc.Album = grabber.TextAlbumTitle();
        disc.Artist = grabber.TextAlbumArtist();
    }
    const std::vector<audio::cd::CdTrack> listed = audio::cd::TocTracks(grabber.Toc());
    const int firstNumber = listed.empty() ? 0 : listed.front().Number;
    int row = 0;
    for (int s = 0; s < grabber.SessionCount(); ++s) {
        grabber.SetCurrentSession(s);
        for (int t = 0; t < grabber.TrackCount(); ++t) {
            grabber.SetCurrentTrack(t);
            if (grabber.TrackMode() != audio::cd::kModeAudio) continue;
            const int number = grabber.TrackNumber();
            const size_t index = size_t(number - firstNumber);
            const DiscTrackTexts texts =
                looked && index < looked->Tracks.size() ? looked->Tracks[index] : DiscTrackTexts{};
            QString title = texts.Title;
            if (title.isEmpty() && discText) title = grabber.TextTrackTitle();
            if (title.isEmpty()) title = GeneratedTitle(s, t);
            QString artist = texts.Artist.isEmpty() ? disc.Artist : texts.Artist;
            if (discText && !grabber.TextTrackArtist().isEmpty())
                artist = grabber.TextTrackArtist();
            disc.Tracks.push_back({{s, t, row, disc.Album, artist, title, texts.Tags}, number});
            ++row;
        }
    }
    return disc;
}
