#include "support/AccurateRipReference.h"

namespace testsupport {

ReferenceSums ReferenceChecksums(const std::vector<int16_t>& samples, bool first, bool last)
{
    ReferenceSums r;
    const uint64_t frames = samples.size() / 2;
    const uint64_t skip = 5 * 588;
    for (uint64_t i = 0; i < frames; ++i) {
        const uint64_t multiplier = i + 1;
        if (first && multiplier < skip) continue;
        if (last && multiplier > frames - skip) continue;
        const uint32_t word =
            uint16_t(samples[2 * i]) | (uint32_t(uint16_t(samples[2 * i + 1])) << 16);
        const uint64_t product = uint64_t(word) * multiplier;
        r.v1 += uint32_t(word * uint32_t(multiplier));
        r.v2 += uint32_t(product & 0xFFFFFFFFu) + uint32_t(product >> 32);
    }
    uint32_t crc = 0xFFFFFFFFu;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    for (size_t b = 0; b < samples.size() * 2; ++b) {
        crc ^= bytes[b];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    r.crc = ~crc;
    return r;
}

ReferenceDiscIds ReferenceAccurateRipIds(const CdImage& image)
{
    ReferenceDiscIds ids;
    ids.tracks = int(image.FirstSector.size());
    uint32_t digitSums = 0;
    for (int i = 0; i < ids.tracks; ++i) {
        const uint32_t start = uint32_t(image.FirstSector[size_t(i)]);
        ids.id1 += start;
        ids.id2 += (start ? start : 1) * uint32_t(i + 1);
        for (uint32_t seconds = (start + 150) / 75; seconds; seconds /= 10)
            digitSums += seconds % 10;
    }
    const uint32_t leadOut =
        uint32_t(image.FirstSector.back()) + uint32_t(image.Samples.back().size() / 2 / 588);
    ids.id1 += leadOut;
    ids.id2 += leadOut * uint32_t(ids.tracks + 1);
    const uint32_t seconds = (leadOut + 150) / 75 - (uint32_t(image.FirstSector[0]) + 150) / 75;
    ids.cddb = ((digitSums % 255) << 24) | (seconds << 8) | uint32_t(ids.tracks);
    return ids;
}

QString ReferenceDbarPath(const ReferenceDiscIds& ids)
{
    const auto hex = [](uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')); };
    return QStringLiteral("/%1/%2/%3/dBAR-%4-%5-%6-%7.bin")
        .arg(ids.id1 & 0xF, 0, 16)
        .arg((ids.id1 >> 4) & 0xF, 0, 16)
        .arg((ids.id1 >> 8) & 0xF, 0, 16)
        .arg(ids.tracks, 3, 10, QLatin1Char('0'))
        .arg(hex(ids.id1), hex(ids.id2), hex(ids.cddb));
}

uint32_t ReferenceOffsetChecksum(const std::vector<int16_t>& trackSamples)
{
    uint32_t sum = 0;
    const size_t first = 450 * 588;
    for (size_t k = 0; k < 588 && 2 * (first + k) + 1 < trackSamples.size(); ++k) {
        const size_t at = 2 * (first + k);
        const uint32_t word =
            uint16_t(trackSamples[at]) | (uint32_t(uint16_t(trackSamples[at + 1])) << 16);
        sum += word * uint32_t(k + 1);
    }
    return sum;
}

QByteArray DbarBlock(const ReferenceDiscIds& ids, const std::vector<DbarTrack>& tracks)
{
    QByteArray block;
    const auto le = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            block += char((v >> (8 * b)) & 0xFF);
    };
    block += char(tracks.size());
    le(ids.id1);
    le(ids.id2);
    le(ids.cddb);
    for (const DbarTrack& t : tracks) {
        block += char(t.confidence);
        le(t.checksum);
        le(t.offsetChecksum.value_or(t.checksum ^ 0x5A5A5A5Au));
    }
    return block;
}

} // namespace testsupport
