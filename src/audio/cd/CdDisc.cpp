#include "audio/cd/CdDisc.h"

#include "audio/cd/CdioHandle.h"

#include "audio/cd/SheetReader.h"

#include <QFileInfo>

#include <cdio/cdio.h>
#include <cdio/logging.h>

namespace audio::cd {

int CdToc::TrackCount() const
{
    int count = 0;
    for (const auto& session : Sessions)
        count += int(session.size());
    return count;
}

std::vector<CdTrack> CdToc::AllTracks() const
{
    std::vector<CdTrack> tracks;
    for (const auto& session : Sessions)
        tracks.insert(tracks.end(), session.begin(), session.end());
    return tracks;
}

std::vector<CdTrack> TocTracks(const CdToc& toc)
{
    std::vector<CdTrack> tracks = toc.AllTracks();
    std::erase_if(tracks, [](const CdTrack& t) { return t.Hidden; });
    return tracks;
}

uint32_t CddbDiscId(const CdToc& toc)
{
    const std::vector<CdTrack> tracks = TocTracks(toc);
    if (tracks.empty()) return 0;
    const auto digitSum = [](int n) {
        int sum = 0;
        for (; n > 0; n /= 10)
            sum += n % 10;
        return sum;
    };
    uint32_t sum = 0;
    for (const CdTrack& track : tracks)
        sum += uint32_t(digitSum((track.FirstLsn + kLeadInSectors) / kSectorsPerSecond));
    const int playSeconds = (toc.LeadOutLsn + kLeadInSectors) / kSectorsPerSecond -
                            (tracks.front().FirstLsn + kLeadInSectors) / kSectorsPerSecond;
    return ((sum % 255) << 24) | (uint32_t(playSeconds) << 8) | uint32_t(tracks.size());
}

namespace {

int ModeOfLayout(const LayoutTrack& track)
{
    if (track.Audio) return kModeAudio;
    if (track.Mode == QLatin1String("MODE2_FORM1")) return kModeData2Form1;
    if (track.Mode == QLatin1String("MODE2_FORM2")) return kModeData2Form2;
    if (track.Mode.startsWith(QLatin1String("MODE1"))) return kModeData1;
    return kModeData2;
}

} // namespace

CdToc TocOfLayout(const DiscLayout& layout)
{
    CdToc toc;
    toc.AlbumTitle = layout.Text.Title;
    toc.AlbumArtist = layout.Text.Performer;
    toc.AlbumGenre = layout.Genre;
    toc.Catalog = layout.Catalog;
    toc.LeadOutLsn = layout.Sectors;
    toc.Sessions.resize(size_t(layout.SessionCount()));
    if (layout.HiddenTrackSectors > 0) {
        CdTrack hidden;
        hidden.Number = 0;
        hidden.Hidden = true;
        hidden.FirstLsn = 0;
        hidden.Sectors = layout.HiddenTrackSectors;
        hidden.Mode = kModeAudio;
        toc.Sessions.front().push_back(hidden);
    }
    for (const LayoutTrack& t : layout.Tracks) {
        CdTrack track;
        track.Number = t.Number;
        track.FirstLsn = t.Start;
        track.Sectors = t.Sectors;
        track.Mode = ModeOfLayout(t);
        track.Title = t.Text.Title;
        track.Artist = t.Text.Performer;
        track.Isrc = t.Isrc;
        track.PregapSectors = t.Start - t.PregapStart;
        toc.Sessions[size_t(t.Session - 1)].push_back(track);
    }
    std::erase_if(toc.Sessions, [](const auto& s) { return s.empty(); });
    return toc;
}

std::optional<CdDrive> ImageDrive(const QString& path, QString* error)
{
    if (!IsSheetName(path)) {
        if (error) *error = QStringLiteral("%1: not a .cue or .toc sheet").arg(path);
        return std::nullopt;
    }
    const SheetResult sheet = ReadSheet(path);
    if (!sheet.Layout) {
        if (error) *error = sheet.Error;
        return std::nullopt;
    }
    return ImageDriveOf(*sheet.Layout);
}

CdDrive ImageDriveOf(const DiscLayout& layout)
{
    const QFileInfo info(layout.Sheet);
    CdDrive drive;
    drive.Device = info.absoluteFilePath();
    drive.Letter = info.fileName();
    drive.Vendor = QStringLiteral("Disc image");
    drive.Product = info.absolutePath();
    drive.IsImage = true;
    return drive;
}

std::vector<CdDrive> SystemDrives()
{
    std::vector<CdDrive> drives;
    QuietCdioLog();
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices) return drives;
    for (char** device = devices; *device; ++device) {
        CdDrive drive;
        drive.Device = QString::fromLocal8Bit(*device);
        drive.Letter = QFileInfo(drive.Device).fileName();
        if (CdioHandle handle = OpenCdio(drive.Device)) {
            cdio_hwinfo_t hw{};
            if (cdio_get_hwinfo(handle.get(), &hw)) {
                drive.Vendor = QString::fromLatin1(hw.psz_vendor).trimmed();
                drive.Product = QString::fromLatin1(hw.psz_model).trimmed();
                drive.Revision = QString::fromLatin1(hw.psz_revision).trimmed();
            }
        }
        drives.push_back(drive);
    }
    cdio_free_device_list(devices);
    return drives;
}

} // namespace audio::cd
