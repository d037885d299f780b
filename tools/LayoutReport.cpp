#include "LayoutReport.h"

#include "audio/cd/CdDisc.h"
#include "audio/cd/SheetText.h"

#include <QJsonArray>

using namespace audio::cd;

namespace cli {

namespace {

QString Two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Texts that a sheet leaves out are left out of the JSON too.
QJsonObject NonEmpty(std::initializer_list<std::pair<const char*, QString>> fields)
{
    QJsonObject json;
    for (const auto& [key, value] : fields)
        if (!value.isEmpty()) json.insert(QLatin1String(key), value);
    return json;
}

QJsonObject TextJson(const DiscText& text)
{
    return NonEmpty({{"title", text.Title},
                     {"performer", text.Performer},
                     {"songwriter", text.Songwriter},
                     {"composer", text.Composer},
                     {"arranger", text.Arranger},
                     {"message", text.Message}});
}

QString KindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Binary:
        return QStringLiteral("binary");
    case FileKind::Motorola:
        return QStringLiteral("motorola");
    case FileKind::Decoded:
        return QStringLiteral("decoded");
    }
    return {};
}

} // namespace

QStringList LayoutLines(const DiscLayout& layout)
{
    QStringList lines;
    if (!layout.Text.Title.isEmpty() || !layout.Text.Performer.isEmpty()) {
        QString album = QStringLiteral("  album\t") + layout.Text.Title;
        if (!layout.Text.Performer.isEmpty()) album += QLatin1Char('\t') + layout.Text.Performer;
        lines << album;
    }
    if (layout.HiddenTrackSectors > 0)
        lines << QStringLiteral("  track 00\tAUDIO\t%1\thidden")
                     .arg(MsfText(layout.HiddenTrackSectors));
    for (const LayoutTrack& track : layout.Tracks) {
        QString line = QStringLiteral("  track %1\t%2\t%3\tpregap %4")
                           .arg(Two(track.Number), track.Mode, MsfText(track.Sectors),
                                MsfText(track.Start - track.PregapStart));
        if (!track.Text.Title.isEmpty()) line += QLatin1Char('\t') + track.Text.Title;
        lines << line;
    }
    return lines;
}

QJsonObject LayoutJson(const DiscLayout& layout)
{
    QJsonArray files;
    for (const LayoutFile& file : layout.Files)
        files.append(QJsonObject{{"path", file.Path},
                                 {"kind", KindName(file.Kind)},
                                 {"bytes", qint64(file.Bytes)},
                                 {"frames", qint64(file.Frames)}});
    QJsonArray pieces;
    for (const LayoutPiece& piece : layout.Pieces) {
        QJsonObject json{{"first_sector", piece.FirstSector}, {"sectors", piece.Sectors}};
        if (piece.File >= 0) {
            json.insert("file", piece.File);
            json.insert("byte_offset", qint64(piece.ByteOffset));
            json.insert("sector_bytes", piece.SectorBytes);
        } else {
            json.insert("silence", true);
        }
        pieces.append(json);
    }
    QJsonArray tracks;
    if (layout.HiddenTrackSectors > 0)
        tracks.append(QJsonObject{{"number", 0},
                                  {"hidden", true},
                                  {"session", 1},
                                  {"mode", "AUDIO"},
                                  {"start", 0},
                                  {"sectors", layout.HiddenTrackSectors}});
    for (const LayoutTrack& t : layout.Tracks) {
        QJsonArray indexes;
        for (int index : t.Indexes)
            indexes.append(index);
        QJsonArray flags;
        if (t.CopyPermitted) flags.append("DCP");
        if (t.FourChannels) flags.append("4CH");
        if (t.PreEmphasis) flags.append("PRE");
        if (t.SerialCopy) flags.append("SCMS");
        QJsonObject json{{"number", t.Number},
                         {"session", t.Session},
                         {"mode", t.Mode},
                         {"audio", t.Audio},
                         {"pregap_start", t.PregapStart},
                         {"start", t.Start},
                         {"pregap_sectors", t.Start - t.PregapStart},
                         {"sectors", t.Sectors},
                         {"length", MsfText(t.Sectors)},
                         {"postgap_sectors", t.PostgapSectors},
                         {"indexes", indexes},
                         {"flags", flags},
                         {"text", TextJson(t.Text)}};
        if (!t.Isrc.isEmpty()) json.insert("isrc", t.Isrc);
        tracks.append(json);
    }
    const QJsonObject rem = NonEmpty({{"genre", layout.Genre},
                                      {"date", layout.Date},
                                      {"comment", layout.Comment},
                                      {"discid", layout.DiscId}});
    QJsonObject json{{"sheet", layout.Sheet},
                     {"sessions", layout.SessionCount()},
                     {"sectors", layout.Sectors},
                     {"length", MsfText(layout.Sectors)},
                     {"cddb_disc_id", QStringLiteral("%1").arg(CddbDiscId(TocOfLayout(layout)), 8,
                                                               16, QLatin1Char('0'))},
                     {"text", TextJson(layout.Text)},
                     {"rem", rem},
                     {"tracks", tracks},
                     {"files", files},
                     {"pieces", pieces}};
    if (!layout.Catalog.isEmpty()) json.insert("catalog", layout.Catalog);
    if (!layout.CdTextFile.isEmpty()) json.insert("cdtextfile", layout.CdTextFile);
    return json;
}

} // namespace cli
