#include "audio/cd/CdDisc.h"

#include "audio/cd/CdioHandle.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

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

uint32_t CddbDiscId(const CdToc& toc)
{
    const std::vector<CdTrack> tracks = toc.AllTracks();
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

QString ImageTextField(const QString& latin1Reading)
{
    for (const QChar c : latin1Reading)
        if (c.unicode() > 0xff) return latin1Reading; // not a Latin-1 reading at all
    const QByteArray bytes = latin1Reading.toLatin1();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? latin1Reading : decoded;
}

std::vector<int> CueSessions(const QString& cueText)
{
    static const QRegularExpression session(QStringLiteral("^\\s*REM\\s+SESSION\\s+(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression track(QStringLiteral("^\\s*TRACK\\s+(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    std::vector<int> sessions;
    int current = -1;
    bool marked = false;
    for (const QString& line : cueText.split(QLatin1Char('\n'))) {
        if (const auto m = session.match(line); m.hasMatch()) {
            current = std::max(0, m.captured(1).toInt() - 1);
            marked = true;
        } else if (track.match(line).hasMatch()) {
            sessions.push_back(std::max(current, 0));
        }
    }
    if (!marked) return {};
    return sessions;
}

std::optional<CdDrive> ImageDrive(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("cue") && suffix != QLatin1String("toc")) return std::nullopt;
    CdioHandle handle = OpenCdio(info.absoluteFilePath());
    if (!handle || cdio_get_num_tracks(handle.get()) == CDIO_INVALID_TRACK) return std::nullopt;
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
