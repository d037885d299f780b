#include "pavo/FFmpegPtr.h"

#include <QFile>

namespace pavo {

InputPtr OpenInput(const QString& path, bool strict, QString* error)
{
    AVFormatContext* raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int result = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
    if (result < 0) {
        *error = QStringLiteral("Could not open '%1': %2").arg(path, ErrorText(result));
        return nullptr;
    }
    InputPtr input(raw);
    result = avformat_find_stream_info(input.get(), nullptr);
    if (result < 0 && strict) {
        *error =
            QStringLiteral("Could not read the streams of '%1': %2").arg(path, ErrorText(result));
        return nullptr;
    }
    return input;
}

CodecPtr OpenDecoder(const AVStream& stream, QString* error)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        *error = QStringLiteral("No decoder for the audio codec '%1'")
                     .arg(QString::fromUtf8(avcodec_get_name(stream.codecpar->codec_id)));
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        *error = ErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
    if (result >= 0) {
        context->pkt_timebase = stream.time_base;
        result = avcodec_open2(context.get(), codec, nullptr);
    }
    if (result < 0) {
        *error = QStringLiteral("The decoder '%1' does not open: %2")
                     .arg(QString::fromUtf8(codec->name), ErrorText(result));
        return nullptr;
    }
    return context;
}

} // namespace pavo
