#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

namespace {
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::Exists() const
{
    return QFile::exists(path_);
}

bool IniFile::Load()
{
    QFile file(path_);
    if (!file.exists()) {
        SetContent({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) return false;
    SetContent(file.readAll());
    return true;
}

void IniFile::SetContent(const QByteArray& content)
{
    lines_.clear();
    eol_ = content.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    finalEol_ = content.isEmpty() || content.endsWith('\n');
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0) end = content.size();
        QByteArray raw = content.mid(start, end - start);
        if (raw.endsWith('\r')) raw.chop(1);
        Line line = ParseLine(start == 0 && raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw);
        line.raw = raw; // a byte-order mark stays in the file but not in the first name
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

QByteArray IniFile::Content() const
{
    QByteArray out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        if (i + 1 < lines_.size() || finalEol_) out += eol_;
    }
    return out;
}

bool IniFile::Save() const
{
    QSaveFile file(path_);
    const QByteArray content = Content();
    // commit() alone would rename a file cut short by a full disk into place: it does not see a
    // failed flush, so the flush is checked first.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

IniFile::Line IniFile::ParseLine(const QByteArray& raw)
{
    Line line;
    line.raw = raw;
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close > 0) {
            line.kind = Line::Section;
            line.section = text.mid(1, close - 1).trimmed();
        }
        return line;
    }
    if (text.startsWith(';')) return line;
    const qsizetype eq = text.indexOf('=');
    if (eq > 0) {
        line.kind = Line::Key;
        line.key = text.left(eq).trimmed();
        line.value = text.mid(eq + 1).trimmed();
    }
    return line;
}

int IniFile::FindSection(const QString& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameName(lines_[i].section, section)) return int(i);
    return -1;
}

int IniFile::FindKey(int sectionIndex, const QString& key) const
{
    for (size_t i = sectionIndex + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section) break;
        if (lines_[i].kind == Line::Key && SameName(lines_[i].key, key)) return int(i);
    }
    return -1;
}

int IniFile::SectionEnd(int sectionIndex) const
{
    int end = sectionIndex + 1;
    for (size_t i = sectionIndex + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section) break;
        if (!lines_[i].raw.trimmed().isEmpty()) end = int(i) + 1;
    }
    return end;
}

bool IniFile::HasKey(const QString& section, const QString& key) const
{
    const int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const int s = FindSection(section);
    const int k = s < 0 ? -1 : FindKey(s, key);
    if (k < 0) return def.left(kMaxTextLength);
    return lines_[k].value.left(kMaxTextLength);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    if (!HasKey(section, key)) return def;
    bool ok = false;
    const int value = ReadString(section, key, {}).toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Line::Section) names << line.section;
    return names;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList names;
    const int s = FindSection(section);
    if (s < 0) return names;
    for (size_t i = s + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key) names << lines_[i].key;
    return names;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& text)
{
    // A line break inside a value would start a new line of the file, so it becomes a blank.
    QString value = text;
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    int s = FindSection(section);
    if (s < 0) {
        Line header;
        header.kind = Line::Section;
        header.section = section;
        header.raw = "[" + section.toUtf8() + "]";
        lines_.push_back(header);
        s = int(lines_.size()) - 1;
    }
    Line line;
    line.kind = Line::Key;
    line.key = key;
    line.value = value.trimmed();
    const int k = FindKey(s, key);
    if (k >= 0) {
        line.key = lines_[k].key; // keep the spelling the file already uses
        line.raw = line.key.toUtf8() + "=" + value.toUtf8();
        lines_[k] = line;
    } else {
        line.raw = key.toUtf8() + "=" + value.toUtf8();
        lines_.insert(lines_.begin() + SectionEnd(s), line);
    }
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    const int s = FindSection(section);
    const int k = s < 0 ? -1 : FindKey(s, key);
    if (k >= 0) lines_.erase(lines_.begin() + k);
}

void IniFile::EraseSection(const QString& section)
{
    const int s = FindSection(section);
    if (s < 0) return;
    size_t end = s + 1;
    while (end < lines_.size() && lines_[end].kind != Line::Section)
        ++end;
    lines_.erase(lines_.begin() + s, lines_.begin() + end);
}

} // namespace platform
