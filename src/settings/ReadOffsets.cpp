#include "settings/ReadOffsets.h"

#include "platform/IniFile.h"

QString DriveOffsetKey(const QString& vendor, const QString& product)
{
    QString key =
        (vendor.simplified() + QLatin1Char(' ') + product.simplified()).trimmed().toUpper();
    // Inquiry data is outside input: keep the key one plain line the INI reader gives back as is.
    for (QChar& c : key)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || QStringLiteral("=[];#").contains(c))
            c = QLatin1Char('_');
    return key;
}

int ReadOffsetOf(const DriveReadOffsets& offsets, const QString& vendor, const QString& product,
                 bool image)
{
    if (image) return 0;
    const auto found = offsets.find(DriveOffsetKey(vendor, product));
    return found == offsets.end() ? 0 : found->second;
}

std::optional<int> ParseReadOffset(const QString& text, QString* error)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (ok && value >= kReadOffsets.Low && value <= kReadOffsets.High) return value;
    if (error)
        *error = QStringLiteral("'%1' is no read offset: give a whole number of samples from %2 "
                                "to +%3")
                     .arg(text)
                     .arg(kReadOffsets.Low)
                     .arg(kReadOffsets.High);
    return std::nullopt;
}

QString ReadOffsetText(int samples)
{
    return samples > 0 ? QStringLiteral("+%1").arg(samples) : QString::number(samples);
}

DriveReadOffsets LoadReadOffsets(const platform::IniFile& ini)
{
    DriveReadOffsets offsets;
    const QString section = QLatin1String(kReadOffsetsSection);
    for (const QString& key : ini.Keys(section)) {
        const QString model = DriveOffsetKey(key, {});
        if (model.isEmpty() || offsets.count(model)) continue; // the first occurrence wins
        if (const std::optional<int> value =
                ParseReadOffset(ini.ReadString(section, key, {}), nullptr))
            offsets[model] = *value;
    }
    return offsets;
}

void WriteReadOffsets(platform::IniFile& ini, const DriveReadOffsets& offsets)
{
    const QString section = QLatin1String(kReadOffsetsSection);
    ini.EraseSection(section);
    for (const auto& [model, samples] : offsets)
        ini.WriteString(section, model, ReadOffsetText(samples));
}
