// vireo rip: extracts audio tracks of a disc or a disc image, as the ripper window does.
#include "CommandLine.h"
#include "ProgressLine.h"
#include "ReadOffsetCli.h"

#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/CddbLookup.h"
#include "audio/cd/MusicBrainzLookup.h"
#include "jobs/DiscListing.h"
#include "jobs/DiscTexts.h"
#include "jobs/RipJob.h"
#include "jobs/RipRules.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsLists.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <optional>
#include <set>

namespace {

// "1,3-5" as track numbers; nullopt when a part is no number or range of numbers from 1.
std::optional<std::set<int>> TrackNumbers(const QString& text)
{
    std::set<int> numbers;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool okFirst = false, okLast = false;
        const int first = ends.value(0).toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].toInt(&okLast) : first;
        if (!okFirst || (ends.size() == 2 && !okLast) || ends.size() > 2 || first < 0 ||
            last < first || last > 99)
            return std::nullopt;
        for (int n = first; n <= last; ++n)
            numbers.insert(n);
    }
    return numbers;
}

QString Hex(uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

int RunRip(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Extracts the audio tracks of a disc, or of a disc image (.cue or .toc), as the CD "
            "Ripper window does, with the names, folders and tags of the settings of Vireo Audio "
            "Converter (its ZULCfg.ini, or the file given with --settings). Titles come from "
            "MusicBrainz (the first release of the disc, or --release), else from the FreeDB "
            "server of the settings or the one given with --cddb, else from the disc's CD-TEXT, "
            "else \"SessionN_TrackM\". A MusicBrainz release's front cover (the Cover Art "
            "Archive of the settings, or --cover-art) goes into every track and beside them as "
            "cover.jpg; one that cannot be had leaves the tracks without. One line per track gives "
            "its path, its AccurateRip v1 and "
            "v2 checksums, its CRC32 and what the AccurateRip database of the settings (or "
            "--accuraterip) says of it; a rip log, a cue sheet and an M3U play list lie beside "
            "the tracks, and the paths of the sheet and the list end the output. "
            "Exit status: 0 when every track is written, 1 when one failed, 2 for a usage error, "
            "130 when interrupted (Ctrl-C), which removes the track being written. On a terminal "
            "a line below shows the track under way with its percentage and time left. The "
            "tracks go into the rip output folder of the settings, or into --output-dir. A track "
            "whose file exists is replaced, or gets \" New\" added, as the ripper's settings "
            "choose (--overwrite replaces the file, --skip-existing keeps it and reports the "
            "track as skipped). "
            "--normalize "
            "brings each track to the given loudness (in LUFS) with one gain, lowered so that "
            "the true peak stays at or below -1 dBTP; with --album the tracks get one gain "
            "together, as one album.\n"
            "Example: %1 --drive disc.cue --tracks 1,3-5 --to MP3 --no-cddb")
            .arg(name));
    const QCommandLineOption drive(QStringList{"d", "drive"},
                                   QStringLiteral("The drive (/dev/sr0) or the disc image."),
                                   QStringLiteral("DEVICE|IMAGE"));
    const QCommandLineOption tracks(
        QStringList{"t", "tracks"},
        QStringLiteral("Track numbers of the disc, with ranges: 1,3-5 (0 is the hidden track "
                       "before track 1 of an image). All audio tracks when not given."),
        QStringLiteral("list"));
    const QCommandLineOption to(
        QStringLiteral("to"),
        QStringLiteral("Output format: WAV (the default), MP3, OGG, WMA, FLAC (CD audio bit for "
                       "bit, at the FlacLevel of the settings) or OPUS (at their OpusBitRate)."),
        QStringLiteral("format"), QStringLiteral("WAV"));
    const QCommandLineOption mode(
        QStringLiteral("mode"),
        QStringLiteral("Grab mode: fast (the default), precision, used (a much-played disc) or "
                       "scratched."),
        QStringLiteral("mode"), QStringLiteral("fast"));
    const QCommandLineOption cddb(QStringLiteral("cddb"),
                                  QStringLiteral("Look the disc up at this CDDB server over HTTP."),
                                  QStringLiteral("HOST:PORT"));
    const QCommandLineOption noCddb(QStringLiteral("no-cddb"),
                                    QStringLiteral("Make no FreeDB lookup."));
    const QCommandLineOption accurateRip(
        QStringLiteral("accuraterip"),
        QStringLiteral("Check the tracks against the AccurateRip database at this address (the "
                       "database's root) instead of the one of the settings."),
        QStringLiteral("URL"));
    const QCommandLineOption noAccurateRip(QStringLiteral("no-accuraterip"),
                                           QStringLiteral("Check no track against AccurateRip."));
    const QCommandLineOption musicBrainz(
        QStringLiteral("musicbrainz"),
        QStringLiteral("Ask this MusicBrainz web service (its ws/2/ root) for the titles first, "
                       "instead of the one of the settings."),
        QStringLiteral("URL"));
    const QCommandLineOption noMusicBrainz(QStringLiteral("no-musicbrainz"),
                                           QStringLiteral("Make no MusicBrainz lookup."));
    const QCommandLineOption release(
        QStringLiteral("release"),
        QStringLiteral("Of the MusicBrainz releases of the disc, take this one (else the first)."),
        QStringLiteral("MBID"));
    const QCommandLineOption coverArt(
        QStringLiteral("cover-art"),
        QStringLiteral("Fetch the release's front cover from this Cover Art Archive (its root) "
                       "instead of the one of the settings; it may redirect only to the cover "
                       "image hosts of the settings."),
        QStringLiteral("URL"));
    const QCommandLineOption noCover(
        QStringLiteral("no-cover"),
        QStringLiteral("Embed no cover art and save none beside the tracks (else the front "
                       "cover of the MusicBrainz release, from the Cover Art Archive of the "
                       "settings, when they ask for cover art)."));
    const QCommandLineOption albumTitle(
        QStringLiteral("album-title"),
        QStringLiteral("The disc's album, in place of the one FreeDB or CD-TEXT gives."),
        QStringLiteral("TEXT"));
    const QCommandLineOption artistOption(
        QStringLiteral("artist"),
        QStringLiteral("The disc's artist: every track that has the disc's artist takes it, a "
                       "track with an artist of its own (CD-TEXT) keeps that."),
        QStringLiteral("TEXT"));
    const QCommandLineOption noCue(
        QStringLiteral("no-cue"),
        QStringLiteral("Write no cue sheet and no play list beside the tracks."));
    const cli::NormalizeOptions normalize = cli::MakeNormalizeOptions(
        QStringLiteral("Normalise the loudness to LUFS (e.g. -16; -23 is EBU R128, -18 "
                       "ReplayGain): each track is measured as it is grabbed, then encoded with "
                       "one gain."),
        QStringLiteral("With --normalize: one gain for all the tracks, measured as one album."));
    const QCommandLineOption offset(
        QStringLiteral("offset"),
        QStringLiteral("Read with this read offset correction, in samples (-3000 to +3000), "
                       "instead of the one stored for the drive (0 for a disc image)."),
        QStringLiteral("N"));
    const QCommandLineOption findOffset(
        QStringLiteral("find-offset"),
        QStringLiteral("Rip nothing: find the drive's read offset with the disc in it, which "
                       "must be in the AccurateRip database. Its first audio tracks are read "
                       "once and checked at every offset within 3000 samples either way; the "
                       "offsets at which they are accurately ripped are listed with their "
                       "confidence."));
    const QCommandLineOption yes(
        QStringLiteral("yes"),
        QStringLiteral("With --find-offset: store the offset found for the drive in the "
                       "settings (else the command that stores it is printed)."));
    const QCommandLineOption settingsOption = cli::SettingsOption();
    const cli::OutputOptions output = cli::MakeOutputOptions();
    for (const QCommandLineOption* option :
         {&drive, &tracks, &to, &mode, &cddb, &noCddb, &accurateRip, &noAccurateRip, &musicBrainz,
          &noMusicBrainz, &release, &coverArt, &noCover, &albumTitle, &artistOption, &noCue,
          &offset, &findOffset, &yes, &normalize.Normalize, &normalize.Album, &output.Folder,
          &output.Overwrite, &output.SkipExisting})
        parser.addOption(*option);
    parser.addOption(settingsOption);
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    const auto usage = [&](const QString& text) {
        cli::Print(stderr, QStringLiteral("%1: %2 (see --help)\n").arg(name, text));
        return cli::kExitUsage;
    };
    const std::optional<RipFormat> format = RipFormatFromName(parser.value(to));
    const std::optional<audio::cd::GrabMode> grabMode = GrabModeFromWord(parser.value(mode));
    const std::optional<std::set<int>> wanted = TrackNumbers(parser.value(tracks));
    if (!parser.isSet(drive) || !parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("give the drive or image with --drive and nothing else"));
    if (!format)
        return usage(
            QStringLiteral("--to %1: give WAV, MP3, OGG, WMA, FLAC or OPUS").arg(parser.value(to)));
    if (!grabMode)
        return usage(QStringLiteral("--mode %1: give fast, precision, used or scratched")
                         .arg(parser.value(mode)));
    if (!wanted)
        return usage(QStringLiteral("--tracks %1: give numbers and ranges such as 1,3-5")
                         .arg(parser.value(tracks)));
    if (parser.isSet(cddb) && parser.isSet(noCddb))
        return usage(QStringLiteral("--cddb and --no-cddb exclude each other"));
    const settings_lists::ServerAddress server =
        settings_lists::ServerEntryAddress(parser.value(cddb), 0);
    if (parser.isSet(cddb) && (server.Host.isEmpty() || server.Port <= 0))
        return usage(QStringLiteral("--cddb %1: give HOST:PORT").arg(parser.value(cddb)));
    std::optional<int> readOffset;
    if (parser.isSet(offset)) {
        QString error;
        readOffset = ParseReadOffset(parser.value(offset), &error);
        if (!readOffset) return usage(QStringLiteral("--offset: ") + error);
    }
    if (parser.isSet(findOffset) && (parser.isSet(offset) || parser.isSet(noAccurateRip)))
        return usage(QStringLiteral("--find-offset reads without --offset and needs AccurateRip"));
    if (parser.isSet(yes) && !parser.isSet(findOffset))
        return usage(QStringLiteral("--yes goes with --find-offset"));
    if (parser.isSet(accurateRip) && parser.isSet(noAccurateRip))
        return usage(QStringLiteral("--accuraterip and --no-accuraterip exclude each other"));
    if (parser.isSet(musicBrainz) && parser.isSet(noMusicBrainz))
        return usage(QStringLiteral("--musicbrainz and --no-musicbrainz exclude each other"));
    if (parser.isSet(coverArt) && parser.isSet(noCover))
        return usage(QStringLiteral("--cover-art and --no-cover exclude each other"));
    if (parser.isSet(release) && parser.isSet(noMusicBrainz))
        return usage(QStringLiteral("--release needs the MusicBrainz lookup"));
    for (const QCommandLineOption* option : {&accurateRip, &musicBrainz, &coverArt}) {
        const QUrl url(parser.value(*option));
        if (parser.isSet(*option) &&
            (url.host().isEmpty() || !QStringList{"http", "https"}.contains(url.scheme().toLower())))
            return usage(QStringLiteral("--%1 takes an http:// or https:// address")
                             .arg(option->names().first()));
    }

    PublishedSettings settings;
    if (const std::optional<int> exit = cli::LoadSettings(parser, name, settings)) return *exit;
    if (const std::optional<int> exit = cli::ApplyNormalize(parser, normalize, name, settings))
        return *exit;
    if (parser.isSet(noCue)) settings.RipWriteSheets = false;
    if (parser.isSet(noCover)) settings.UseCoverArt = false;
    if (parser.isSet(coverArt)) {
        settings.UseCoverArt = true;
        settings.CoverArtUrl = parser.value(coverArt);
    }
    // The ripper's own choice for a track whose file exists (replace it, or add " New"), unless
    // --overwrite or --skip-existing decides for this run.
    const std::optional<cli::ExistingFiles> existing = cli::ApplyOutputOptions(
        parser, output, name, nullptr, settings.RipOutputPath, settings.RipAddNew);
    if (!existing) return cli::kExitUsage;
    // The custom name pattern lives in the settings file outside the published settings.
    platform::IniFile ini = cli::SettingsFile(parser);
    if (!ini.Load()) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, ini.LoadError()));
        return cli::kExitFailed;
    }

    const QString device = parser.value(drive);
    QString driveError;
    const std::optional<audio::cd::CdDrive> found = cli::ReaderDrive(device, &driveError);
    if (!found) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, driveError));
        return cli::kExitFailed;
    }
    const audio::cd::CdDrive cdDrive = *found;
    audio::TAudioCDGrabber2 grabber([cdDrive] { return std::vector{cdDrive}; });
    if (const QString error = grabber.OpenFirstDrive(); !error.isEmpty()) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, error));
        return cli::kExitFailed;
    }

    const int timeoutSeconds = std::max(1, (settings.TimeOut + 999) / 1000);
    const QString accurateRipUrl =
        parser.isSet(accurateRip) ? parser.value(accurateRip) : settings.AccurateRipUrl;
    if (parser.isSet(findOffset)) {
        OffsetFindRequest search;
        search.Drive = cdDrive;
        search.GrabMode = *grabMode;
        search.AccurateRipUrl = accurateRipUrl;
        search.LookupTimeoutSeconds = timeoutSeconds;
        QStringList store{QStringLiteral("vireo drives --drive"), cli::ShellWord(device)};
        if (parser.isSet(settingsOption))
            store << "--settings" << cli::ShellWord(parser.value(settingsOption));
        store << QStringLiteral("--set-offset");
        return cli::FindReadOffset(name, std::move(search), parser.isSet(yes), ini,
                                   store.join(QLatin1Char(' ')));
    }
    std::optional<DiscTexts> looked;
    if (!parser.isSet(noMusicBrainz) && (settings.UseMusicBrainz || parser.isSet(musicBrainz))) {
        audio::cd::MusicBrainzServer where;
        where.Url = parser.isSet(musicBrainz) ? parser.value(musicBrainz) : settings.MusicBrainzUrl;
        where.TimeoutSeconds = timeoutSeconds;
        where.Email = settings.CddbEmail;
        const audio::cd::MusicBrainzAnswer found = audio::cd::LookUpMusicBrainz(grabber.Toc(), where);
        if (!found.Failure.isEmpty())
            cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, found.Failure));
        const auto chosen = std::find_if(
            found.Releases.begin(), found.Releases.end(), [&](const auto& candidate) {
                return !parser.isSet(release) || candidate.Id == parser.value(release);
            });
        if (parser.isSet(release) && chosen == found.Releases.end()) {
            cli::Print(stderr, QStringLiteral("%1: MusicBrainz knows no release %2 of disc %3\n")
                                   .arg(name, parser.value(release), found.DiscId));
            return cli::kExitFailed;
        }
        if (chosen != found.Releases.end())
            looked = DiscTextsFromMusicBrainz(*chosen, found.DiscId, grabber.Toc());
    }
    audio::cd::CddbAnswer answer;
    answer.Status = audio::cd::CddbAnswer::kNoEntry;
    if (!looked && !parser.isSet(noCddb)) {
        audio::cd::CddbServer where;
        const settings_lists::ServerAddress configured = settings_lists::ConfiguredFreeDbServer(
            settings.Server, settings.ServerHost, settings.Port);
        where.Host = parser.isSet(cddb) ? server.Host : configured.Host;
        where.Port = parser.isSet(cddb) ? server.Port : configured.Port;
        where.TimeoutSeconds = timeoutSeconds;
        where.Email = settings.CddbEmail;
        where.CacheFolder = audio::cd::CddbCacheFolder();
        answer = audio::cd::LookUpDisc(grabber.Toc(), where);
        if (!answer.Failure.isEmpty())
            cli::Print(stderr,
                       QStringLiteral("%1: %2; titles from the disc\n").arg(name, answer.Failure));
        else if (answer.Status == audio::cd::CddbAnswer::kNoEntry)
            cli::Print(stderr, QStringLiteral("%1: no FreeDB entry for disc %2\n")
                                   .arg(name, Hex(grabber.CDDBID()).toLower()));
    }
    if (answer.Status == audio::cd::CddbAnswer::kLoaded) looked = DiscTextsFromCddb(answer);
    const DiscListing disc = ListDisc(grabber, looked ? &*looked : nullptr);

    RipRequest request;
    request.Device = cdDrive.Device;
    request.Format = *format;
    request.GrabMode = *grabMode;
    request.Pattern = CustomRipPattern::Load(ini);
    request.AccurateRipUrl = parser.isSet(noAccurateRip) ? QString() : accurateRipUrl;
    request.ReadOffset = readOffset.value_or(
        ReadOffsetOf(settings.ReadOffsets, cdDrive.Vendor, cdDrive.Product, cdDrive.IsImage));
    request.ReleaseId = disc.ReleaseId;
    request.LookupTimeoutSeconds = timeoutSeconds;
    request.Year = disc.Year;
    request.Genre = disc.Genre;
    std::set<int> audioNumbers;
    for (const ListedTrack& track : disc.Tracks) {
        audioNumbers.insert(track.Number);
        if (wanted->empty() || wanted->count(track.Number)) request.Tracks.push_back(track.Rip);
    }
    for (int number : *wanted)
        if (!audioNumbers.count(number))
            return usage(QStringLiteral("the disc has no audio track %1").arg(number));
    request.DiscAlbum = disc.Album;
    request.DiscArtist = disc.Artist;
    request.KeepExisting = *existing == cli::ExistingFiles::Skip;
    // Given texts name the disc as an edit in the window does.
    const auto spread = [&](const QCommandLineOption& option, QString RipTrack::*text,
                            QString* disc) {
        if (!parser.isSet(option)) return;
        QStringList texts;
        for (const RipTrack& track : request.Tracks)
            texts << track.*text;
        texts << *disc;
        SpreadDiscText(texts, *disc, parser.value(option));
        for (size_t i = 0; i < request.Tracks.size(); ++i)
            request.Tracks[i].*text = texts[qsizetype(i)];
        *disc = texts.back();
    };
    spread(albumTitle, &RipTrack::Album, &request.DiscAlbum);
    spread(artistOption, &RipTrack::Artist, &request.DiscArtist);
    if (request.Tracks.empty()) {
        cli::Print(stderr, QStringLiteral("%1: %2: no audio track\n").arg(name, device));
        return cli::kExitFailed;
    }

    if (request.ReadOffset != 0)
        cli::Print(stdout, QStringLiteral("Read offset correction: %1 samples\n")
                               .arg(ReadOffsetText(request.ReadOffset)));
    RipJob job(std::move(request), settings);
    ProgressLine progress = ProgressLine::ForStandardOutput();
    bool interrupted = false;
    QObject::connect(&job, &RipJob::TrackStarted, [&](int track, int, const QString& target) {
        progress.Begin(track, QFileInfo(target).fileName());
    });
    QObject::connect(&job, &RipJob::TrackProgress,
                     [&](int track, int, int percent, int) { progress.Update(track, percent); });
    QObject::connect(&job, &RipJob::TrackRipped, [&](int track, const RipResult& r) {
        progress.End(track);
        progress.Print(stdout,
                       QStringLiteral("%1  AccurateRip v1 %2  v2 %3  CRC32 %4%5\n")
                           .arg(r.Path, Hex(r.AccurateRipV1), Hex(r.AccurateRipV2), Hex(r.Crc32),
                                r.AccurateRip ? QStringLiteral("  ") + r.AccurateRip->Text()
                                              : QString()));
    });
    QObject::connect(&job, &RipJob::TrackSkipped, [&](int track, int) { progress.End(track); });
    QObject::connect(&job, &RipJob::TrackKept, [&](int track, const RipResult& r) {
        progress.End(track);
        progress.Print(
            stdout,
            QStringLiteral("track %1: skipped, %2 exists\n").arg(r.TrackNumber).arg(r.Path));
    });
    QObject::connect(&job, &RipJob::Log, [&](const QString& line) {
        if (line.startsWith(QLatin1String("Attempt"))) progress.Print(stderr, line + '\n');
    });
    QObject::connect(&job, &RipJob::LookupFailed, [&](const QString& text) {
        progress.Print(stderr,
                       QStringLiteral("%1: %2; the tracks are not checked\n").arg(name, text));
    });
    QObject::connect(&job, &RipJob::CoverFailed, [&](const QString& text) {
        progress.Print(stderr,
                       QStringLiteral("%1: %2; the tracks have no cover\n").arg(name, text));
    });
    QObject::connect(&job, &RipJob::Finished, [](JobOutcome) { QCoreApplication::quit(); });
    cli::OnInterrupt([&] {
        interrupted = true;
        job.Cancel();
    });
    if (!job.Start()) {
        cli::Print(stderr, QStringLiteral("%1: %2: %3\n").arg(name, device, job.ErrorText()));
        return cli::kExitFailed;
    }
    QCoreApplication::exec();
    if (interrupted) return cli::kExitInterrupted;
    for (const QString& sheet : {job.CueFile(), job.PlayListFile()})
        if (!sheet.isEmpty()) cli::Print(stdout, sheet + QLatin1Char('\n'));
    if (job.Outcome() != JobOutcome::Done) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, job.ErrorText()));
        return cli::kExitFailed;
    }
    return cli::kExitOk;
}
