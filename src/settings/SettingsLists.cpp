#include "settings/SettingsLists.h"

#include "audio/codec/WmaEncoder.h"

#include <QThread>
#include <algorithm>

namespace settings_lists {

namespace {

QStringList WithSameAsSource(QStringList list)
{
    list << QString(kSameAsSource);
    return list;
}

} // namespace

const QStringList& WavFrequencies()
{
    static const QStringList list = WithSameAsSource(
        {"8000 Hz", "11025 Hz", "22050 Hz", "24000 Hz", "32000 Hz", "44100 Hz", "48000 Hz"});
    return list;
}

const QStringList& Channels()
{
    static const QStringList list{"Mono", "Stereo"};
    return list;
}

const QStringList& WavChannels()
{
    static const QStringList list = WithSameAsSource(Channels());
    return list;
}

const QStringList& WavSampleWidths()
{
    static const QStringList list = WithSameAsSource({"8 bit", "16 bit"});
    return list;
}

const QStringList& Mp3OggFrequencies()
{
    static const QStringList list{"32000 Hz", "44100 Hz", "48000 Hz"};
    return list;
}

const QStringList& Mp3BitRates()
{
    static const QStringList list{"320 kbps", "256 kbps", "224 kbps", "192 kbps", "160 kbps",
                                  "128 kbps", "112 kbps", "96 kbps",  "80 kbps"};
    return list;
}

const QStringList& Mp3Qualities()
{
    static const QStringList list{"0 (best quality)", "1", "2", "3", "4", "5", "6", "7", "8",
                                  "9 (best speed)"};
    return list;
}

const QStringList& OggQualities()
{
    static const QStringList list{"0 (best speed)",  "1", "2", "3", "4", "5", "6", "7", "8",
                                  "9 (best quality)"};
    return list;
}

const QStringList& WmaProfiles()
{
    // The WMA writer's own profile table: the list shows what each number writes.
    return audio::codec::WmaProfileTexts();
}

const QStringList& EncoderFormats()
{
    static const QStringList list{
        "320 kbit/s 44100Hz Stereo", "256 kbit/s 44100Hz Stereo", "224 kbit/s 44100Hz Stereo",
        "192 kbit/s 44100Hz Stereo", "160 kbit/s 44100Hz Stereo", "160 kbit/s 44100Hz Mono",
        "128 kbit/s 44100Hz Stereo", "128 kbit/s 44100Hz Mono",   "112 kbit/s 44100Hz Stereo",
        "112 kbit/s 44100Hz Mono",   "96 kbit/s 44100Hz Stereo",  "96 kbit/s 44100Hz Mono",
        "96 kbit/s 32000Hz Stereo",  "96 kbit/s 32000Hz Mono",    "80 kbit/s 44100Hz Stereo",
        "80 kbit/s 44100Hz Mono",    "80 kbit/s 32000Hz Stereo",  "80 kbit/s 32000Hz Mono",
        "64 kbit/s 44100Hz Stereo",  "64 kbit/s 44100Hz Mono",    "64 kbit/s 32000Hz Stereo",
        "64 kbit/s 32000Hz Mono",    "56 kbit/s 44100Hz Stereo",  "56 kbit/s 44100Hz Mono",
        "56 kbit/s 32000Hz Stereo",  "56 kbit/s 32000Hz Mono",    "56 kbit/s 24000Hz Stereo",
        "56 kbit/s 24000Hz Mono",    "56 kbit/s 22050Hz Stereo",  "56 kbit/s 22050Hz Mono",
        "48 kbit/s 44100 Stereo",    "48 kbit/s 44100 Mono",      "48 kbit/s 32000 Stereo",
        "48 kbit/s 32000 Mono",      "48 kbit/s 24000 Stereo",    "48 kbit/s 24000 Mono",
        "48 kbit/s 22050 Stereo",    "48 kbit/s 22050 Mono",      "40 kbit/s 44100 Mono",
        "40 kbit/s 32000 Stereo",    "40 kbit/s 32000 Mono",      "40 kbit/s 24000 Stereo",
        "40 kbit/s 24000 Mono",      "40 kbit/s 22050 Stereo",    "40 kbit/s 22050 Mono",
        "40 kbit/s 16000 Stereo",    "40 kbit/s 16000 Mono",      "32 kbit/s 44100 Mono",
        "32 kbit/s 32000 Mono",      "32 kbit/s 24000 Stereo",    "32 kbit/s 24000 Mono",
        "32 kbit/s 22050 Stereo",    "32 kbit/s 22050 Mono",      "32 kbit/s 16000 Stereo",
        "32 kbit/s 16000 Mono",      "32 kbit/s 12000 Stereo",    "32 kbit/s 12000 Mono",
        "32 kbit/s 11025 Stereo",    "32 kbit/s 11025 Mono",      "28 kbit/s 32000 Mono",
        "28 kbit/s 24000 Stereo",    "28 kbit/s 24000 Mono",      "28 kbit/s 22050 Stereo",
        "28 kbit/s 22050 Mono",      "28 kbit/s 16000 Stereo",    "28 kbit/s 16000 Mono",
        "28 kbit/s 12000 Stereo",    "28 kbit/s 12000 Mono",      "28 kbit/s 11025 Stereo",
        "28 kbit/s 11025 Mono",      "24 kbit/s 32000 Mono",      "24 kbit/s 24000 Stereo",
        "24 kbit/s 24000 Mono",      "24 kbit/s 22050 Stereo",    "24 kbit/s 22050 Mono",
        "24 kbit/s 16000 Stereo",    "24 kbit/s 16000 Mono",      "24 kbit/s 12000 Stereo",
        "24 kbit/s 12000 Mono",      "24 kbit/s 11025 Stereo",    "24 kbit/s 11025 Mono",
        "20 kbit/s 24000 Mono",      "20 kbit/s 22050 Mono",      "20 kbit/s 16000 Mono",
        "20 kbit/s 12000 Stereo",    "20 kbit/s 12000 Mono",      "20 kbit/s 11025 Stereo",
        "20 kbit/s 11025 Mono",      "20 kbit/s 8000 Stereo",     "16 kbit/s 24000 Mono",
        "16 kbit/s 22050 Mono",      "16 kbit/s 16000 Mono",      "16 kbit/s 12000 Stereo",
        "16 kbit/s 12000 Mono",      "16 kbit/s 11025 Stereo",    "16 kbit/s 11025 Mono",
        "16 kbit/s 8000 Stereo",     "16 kbit/s 8000 Mono",       "12 kbit/s 16000 Mono",
        "12 kbit/s 12000 Mono",      "12 kbit/s 11025 Mono",      "12 kbit/s 8000 Mono",
        "10 kbit/s 12000 Mono",      "10 kbit/s 11025 Mono",      "10 kbit/s 8000 Mono",
        "8 kbit/s 12000 Mono",       "8 kbit/s 11025 Mono",       "8 kbit/s 8000 Mono",
    };
    return list;
}

const QStringList& LosslessFormats()
{
    static const QStringList list = WithSameAsSource(EncoderFormats());
    return list;
}

const QStringList& RipPatterns()
{
    static const QStringList list{
        "track <number>",
        "<artist> - <title>",
        "<artist> - <album>\\<number>. <title>",
        "<artist> - <album>\\<number> - <title>",
        "<artist>\\<album>\\<number>. <title>",
        "<artist>\\<album>\\<number> - <title>",
        "<album>\\<number>. <artist> - <title>",
        "<album>\\<number> - <artist> - <title>",
        "<number>. <title>",
        "<number> - <title>",
        "<artist> - <album> - <number> - <title>",
    };
    return list;
}

const QStringList& FreeDbServers()
{
    // gnudb.org carries on the FreeDB database; its hosts and dbpoweramp's mirror answer CDDB
    // over HTTP (port 80), and gnudb still keeps the old CDDBP port 8880 for older clients.
    static const QStringList list{
        "gnudb.gnudb.org",      "gnudb.org",        "www.gnudb.org",      "freedb.dbpoweramp.com",
        "gnudb.gnudb.org:8880", "gnudb.org:8880",   "www.gnudb.org:8880", "gnudb.gnudb.org:80",
        "gnudb.org:80",         "www.gnudb.org:80",
    };
    return list;
}

ServerAddress ConfiguredFreeDbServer(int listPosition, const QString& typedHost, int portSetting)
{
    return ServerEntryAddress(
        typedHost.trimmed().isEmpty() ? FreeDbServers().value(listPosition) : typedHost,
        portSetting);
}

ServerAddress ServerEntryAddress(const QString& entry, int portSetting)
{
    ServerAddress address{entry.trimmed(), portSetting};
    const qsizetype colon = address.Host.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return address;
    bool ok = false;
    const int port = address.Host.mid(colon + 1).toInt(&ok, 10);
    if (ok && port > 0 && port <= 65535) {
        address.Port = port;
        address.Host.truncate(colon);
    }
    return address;
}

const QStringList& NormalizeTargets()
{
    static const QStringList list{"Off", "-23 LUFS (EBU R128)", "-18 LUFS (ReplayGain 2.0)",
                                  "-16 LUFS (streaming)", "-14 LUFS (streaming)"};
    return list;
}

double NormalizeTargetLufs(int position)
{
    static const double lufs[] = {0.0, -23.0, -18.0, -16.0, -14.0};
    Q_ASSERT(position > 0 && position < NormalizeTargets().size());
    return lufs[position];
}

const QStringList& PlaybackGains()
{
    static const QStringList list{"Off", "Track gain", "Album gain"};
    return list;
}

int MaxConversionsAtOnce()
{
    return std::max(1, QThread::idealThreadCount());
}

int DefaultConversionsAtOnce()
{
    constexpr int kMostByDefault = 8;
    return std::min(MaxConversionsAtOnce(), kMostByDefault);
}

} // namespace settings_lists
