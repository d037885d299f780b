// Tag copying of TAudioInformation2, through the one tag reader and writer.
#include "audio/AudioInformation2.h"

#include "audio/TrackTags.h"

namespace audio {

bool TAudioInformation2::WriteTags(const QString& targetFileName) const
{
    if (fileName_.isEmpty()) return false;
    TrackTags tags = ReadTrackTags(fileName_);
    // The gains describe the source's samples, which a conversion need not keep.
    tags.Gain = {};
    if (tags.IsEmpty()) return false;
    QString error;
    return WriteTrackTags(targetFileName, tags, &error);
}

TAudioInformation2::Tags TAudioInformation2::ReadTags() const
{
    Tags tags;
    if (fileName_.isEmpty()) return tags;
    const TrackTags read = ReadTrackTags(fileName_);
    tags.Title = read.Title;
    tags.Artist = read.Artist;
    tags.Album = read.Album;
    tags.Genre = read.Genre;
    tags.Comment = read.Comment;
    tags.Year = read.Date.left(4).toInt();
    tags.Track = read.Track;
    return tags;
}

} // namespace audio
