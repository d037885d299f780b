#include "support/Loudness.h"

#include "audio/AudioFile2.h"

#include <QProcess>
#include <QRegularExpression>
#include <limits>

namespace testsupport {
namespace {

double Value(const QString& text, const QString& label, bool* ok)
{
    const QRegularExpression form(label + QStringLiteral(R"(:\s+(-?\d+(?:\.\d+)?|-inf))"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        *ok = false;
        return 0;
    }
    return match.captured(1) == QLatin1String("-inf") ? -std::numeric_limits<double>::infinity()
                                                      : match.captured(1).toDouble();
}

} // namespace

bool MakeWithLavfi(const QString& path, const QString& source, const QStringList& extra)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", source} + extra +
                     QStringList{path});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

FFmpegLoudness MeasureWithFFmpeg(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-nostats", "-i", path, "-af",
                                            "ebur128=peak=true", "-f", "null", "-"});
    FFmpegLoudness result;
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) return result;
    const QString log = QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    const qsizetype summary = log.lastIndexOf(QStringLiteral("Summary:"));
    if (summary < 0) return result;
    const QString text = log.mid(summary);
    bool ok = true;
    result.integratedLufs = Value(text, QStringLiteral("I"), &ok);
    result.rangeLu = Value(text, QStringLiteral("LRA"), &ok);
    result.truePeakDbtp = Value(text, QStringLiteral("Peak"), &ok);
    result.ok = ok;
    return result;
}

audio::LoudnessFigures MeasureWithMeter(const QString& path)
{
    audio::TAudioFile2 file;
    file.OpenFile(path);
    if (file.ErrorCode() != audio::TAudioFile2::kNoError) return {};
    audio::LoudnessMeter meter(file.SampleRate(), file.Channels());
    for (;;) {
        const audio::SampleArray samples = file.ReadSamples(file.SampleRate());
        if (samples.IsEmpty()) break;
        meter.Add(samples);
    }
    return meter.Figures();
}

} // namespace testsupport
