#include "ripper/RipperRules.h"

#include "core/Helpers.h"

QString DriveListText(const QString& letter, const QString& vendor, const QString& product,
                      const QString& revision)
{
    return QStringLiteral("[") + letter + QStringLiteral("]  ") + vendor + QStringLiteral("  ") +
           product + QStringLiteral("  ") + revision;
}

QString MediaName(int mediaType)
{
    static const QStringList all{"CD-ROM", "CD-R",  "CD-RW",  "DVD-ROM", "DVD+R",
                                 "DVD+RW", "DVD-R", "DVD-RW", "DVD-RAM"};
    return all.value(mediaType);
}

QString TrackLengthText(int minutes, int seconds, int frames)
{
    return TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds) + QLatin1Char(':') +
           TwoDigits(frames);
}

const QStringList& GenreListTexts()
{
    static const QStringList texts = [] {
        const char* const genres[] = {"Blues",
                                      "Classic Rock",
                                      "Country",
                                      "Dance",
                                      "Disco",
                                      "Funk",
                                      "Grunge",
                                      "Hip-Hop",
                                      "Jazz",
                                      "Metal",
                                      "New Age",
                                      "Oldies",
                                      "Other",
                                      "Pop",
                                      "R&B",
                                      "Rap",
                                      "Reggae",
                                      "Rock",
                                      "Techno",
                                      "Industrial",
                                      "Alternative",
                                      "Ska",
                                      "Death Metal",
                                      "Pranks",
                                      "Soundtrack",
                                      "Euro-Techno",
                                      "Ambient",
                                      "Trip-Hop",
                                      "Vocal",
                                      "Jazz+Funk",
                                      "Fusion",
                                      "Trance",
                                      "Classical",
                                      "Instrumental",
                                      "Acid",
                                      "House",
                                      "Game",
                                      "Sound Clip",
                                      "Gospel",
                                      "Noise",
                                      "AlternRock",
                                      "Bass",
                                      "Soul",
                                      "Punk",
                                      "Space",
                                      "Meditative",
                                      "Instrumental Pop",
                                      "Instrumental Rock",
                                      "Ethnic",
                                      "Gothic",
                                      "Darkwave",
                                      "Techno-Industrial",
                                      "Electronic",
                                      "Pop-Folk",
                                      "Eurodance",
                                      "Dream",
                                      "Southern Rock",
                                      "Comedy",
                                      "Cult",
                                      "Gangsta",
                                      "Top 40",
                                      "Christian Rap",
                                      "Pop/Funk",
                                      "Jungle",
                                      "Native American",
                                      "Cabaret",
                                      "New Wave",
                                      "Psychadelic",
                                      "Rave",
                                      "Showtunes",
                                      "Trailer",
                                      "Lo-Fi",
                                      "Tribal",
                                      "Acid Punk",
                                      "Acid Jazz",
                                      "Polka",
                                      "Retro",
                                      "Musical",
                                      "Rock & Roll",
                                      "Hard Rock",
                                      "Folk",
                                      "Folk-Rock",
                                      "National Folk",
                                      "Swing",
                                      "Fast Fusion",
                                      "Bebob",
                                      "Latin",
                                      "Revival",
                                      "Celtic",
                                      "Bluegrass",
                                      "Avantgarde",
                                      "Gothic Rock",
                                      "Progressive Rock",
                                      "Psychedelic Rock",
                                      "Symphonic Rock",
                                      "Slow Rock",
                                      "Big Band",
                                      "Chorus",
                                      "Easy Listening",
                                      "Acoustic",
                                      "Humour",
                                      "Speech",
                                      "Chanson",
                                      "Opera",
                                      "Chamber Music",
                                      "Sonata",
                                      "Symphony",
                                      "Booty Bass",
                                      "Primus",
                                      "Porn Groove",
                                      "Satire",
                                      "Slow Jam",
                                      "Club",
                                      "Tango",
                                      "Samba",
                                      "Folklore",
                                      "Ballad",
                                      "Power Ballad",
                                      "Rhythmic Soul",
                                      "Freestyle",
                                      "Duet",
                                      "Punk Rock",
                                      "Drum Solo",
                                      "A capella",
                                      "Euro-House",
                                      "Dance Hall",
                                      "Goa",
                                      "Drum & Bass",
                                      "Club-House",
                                      "Hardcore",
                                      "Terror",
                                      "Indie",
                                      "BritPop",
                                      "Negerpunk",
                                      "Polsk Punk",
                                      "Beat",
                                      "Christian Gangsta Rap",
                                      "Heavy Metal",
                                      "Black Metal",
                                      "Crossover",
                                      "Contemporary Christian",
                                      "Christian Rock",
                                      "Merengue",
                                      "Salsa",
                                      "Thrash Metal",
                                      "Anime",
                                      "JPop",
                                      "SynthPop"};
        QStringList list;
        for (const char* genre : genres)
            list << QString::fromLatin1(genre) + QStringLiteral("  ");
        list.last() += QLatin1Char(' ');
        return list;
    }();
    return texts;
}

int SlideStep(int x, bool* rightwards)
{
    if (*rightwards && x > 400) *rightwards = false;
    if (!*rightwards && x < 354) *rightwards = true;
    return *rightwards ? x + 1 : x - 1;
}

QStringList ReleaseChoiceHeaders()
{
    return {QStringLiteral("Title"),   QStringLiteral("Artist"), QStringLiteral("Date"),
            QStringLiteral("Country"), QStringLiteral("Label"),  QStringLiteral("Barcode"),
            QStringLiteral("Tracks")};
}

std::vector<QStringList>
ReleaseChoiceRows(const std::vector<audio::cd::MusicBrainzRelease>& releases)
{
    std::vector<QStringList> rows;
    for (const audio::cd::MusicBrainzRelease& r : releases)
        rows.push_back({r.Title, r.Artist, r.Date, r.Country, r.Label, r.Barcode,
                        QString::number(r.Tracks.size())});
    return rows;
}
