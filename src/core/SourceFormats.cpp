#include "core/SourceFormats.h"

namespace {

using L = QLatin1String;

// Formats FFmpeg decodes whose files are audio alone. Containers that usually carry video (mp4,
// mkv, avi) stay out: a list of songs should not fill up with films.
const SourceFormat kFormats[] = {
    {L("wav"), L("WAV")}, {L("mp3"), L("MP3")},   {L("wma"), L("WMA")},   {L("ogg"), L("OGG")},
    {L("oga"), L("OGG")}, {L("opus"), L("OPUS")}, {L("flac"), L("FLAC")}, {L("m4a"), L("M4A")},
    {L("aac"), L("AAC")}, {L("aif"), L("AIFF")},  {L("aiff"), L("AIFF")}, {L("aifc"), L("AIFF")},
    {L("au"), L("AU")},   {L("snd"), L("AU")},    {L("ac3"), L("AC3")},   {L("ape"), L("APE")},
    {L("wv"), L("WV")},   {L("3gp"), L("3GP")},   {L("3g2"), L("3G2")},   {L("mp2"), L("MP2")},
    {L("mka"), L("MKA")},
};

} // namespace

std::span<const SourceFormat> SourceFormats()
{
    return kFormats;
}

QStringList SourceNameFilters()
{
    QStringList filters;
    for (const SourceFormat& format : kFormats)
        filters << QLatin1String("*.") + format.Extension;
    return filters;
}
