#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

IniFile::IniFile(QString path, DocumentKind kind, Links links)
    : path_(std::move(path)), kind_(kind), links_(links)
{
    SetContent({});
}

bool IniFile::Exists() const
{
    return QFile::exists(path_);
}

bool IniFile::Load()
{
    const DocumentRead read = ReadDocument(path_, kind_, links_);
    loadError_ = read.Error;
    SetContent(read.Content);
    return read.status != DocumentRead::Refused;
}

void IniFile::SetContent(const QByteArray& content)
{
    blocks_.assign(1, Block{});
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
        if (line.kind == Line::Section) {
            Block block;
            block.hasHeader = true;
            block.header = std::move(line);
            blocks_.push_back(std::move(block));
        } else {
            blocks_.back().lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    for (Block& block : blocks_)
        IndexBlock(block);
    IndexSections();
}

void IniFile::IndexBlock(Block& block)
{
    block.keys.clear();
    block.contentEnd = 0;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        if (line.kind == Line::Key) {
            const QString name = Folded(line.key);
            if (!block.keys.contains(name)) block.keys.insert(name, i);
        }
        if (!line.raw.trimmed().isEmpty()) block.contentEnd = i + 1;
    }
}

void IniFile::IndexSections()
{
    sections_.clear();
    for (size_t b = 0; b < blocks_.size(); ++b) {
        if (!blocks_[b].hasHeader) continue;
        const QString name = Folded(blocks_[b].header.section);
        if (!sections_.contains(name)) sections_.insert(name, b);
    }
}

QByteArray IniFile::Content() const
{
    QByteArrayList raws;
    for (const Block& block : blocks_) {
        if (block.hasHeader) raws << block.header.raw;
        for (const Line& line : block.lines)
            raws << line.raw;
    }
    QByteArray out = raws.join(eol_);
    if (finalEol_ && !raws.isEmpty()) out += eol_;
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

const IniFile::Block* IniFile::FindSection(const QString& section) const
{
    const auto found = sections_.constFind(Folded(section));
    return found == sections_.cend() ? nullptr : &blocks_[*found];
}

const IniFile::Line* IniFile::FindKey(const QString& section, const QString& key) const
{
    const Block* block = FindSection(section);
    if (!block) return nullptr;
    const auto found = block->keys.constFind(Folded(key));
    return found == block->keys.cend() ? nullptr : &block->lines[*found];
}

bool IniFile::HasKey(const QString& section, const QString& key) const
{
    return FindKey(section, key) != nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* line = FindKey(section, key);
    return (line ? line->value : def).left(kMaxTextLength);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const Line* line = FindKey(section, key);
    if (!line) return def;
    bool ok = false;
    const int value = line->value.left(kMaxTextLength).toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Block& block : blocks_)
        if (block.hasHeader) names << block.header.section;
    return names;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList names;
    if (const Block* block = FindSection(section))
        for (const Line& line : block->lines)
            if (line.kind == Line::Key) names << line.key;
    return names;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& text)
{
    // A line break inside a value would start a new line of the file, so it becomes a blank.
    QString value = text;
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    auto found = sections_.constFind(Folded(section));
    if (found == sections_.cend()) {
        Block block;
        block.hasHeader = true;
        block.header.kind = Line::Section;
        block.header.section = section;
        block.header.raw = "[" + section.toUtf8() + "]";
        blocks_.push_back(std::move(block));
        found = sections_.insert(Folded(section), blocks_.size() - 1);
    }
    Block& block = blocks_[*found];
    Line line;
    line.kind = Line::Key;
    line.key = key;
    line.value = value.trimmed();
    const auto existing = block.keys.constFind(Folded(key));
    if (existing != block.keys.cend()) {
        line.key = block.lines[*existing].key; // keep the spelling the file already uses
        line.raw = line.key.toUtf8() + "=" + value.toUtf8();
        block.lines[*existing] = std::move(line);
        return;
    }
    // Only blank lines follow the insertion point, so no indexed key moves.
    line.raw = key.toUtf8() + "=" + value.toUtf8();
    block.lines.insert(block.lines.begin() + qsizetype(block.contentEnd), std::move(line));
    block.keys.insert(Folded(key), block.contentEnd);
    ++block.contentEnd;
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
    const auto found = sections_.constFind(Folded(section));
    if (found == sections_.cend()) return;
    Block& block = blocks_[*found];
    const auto existing = block.keys.constFind(Folded(key));
    if (existing == block.keys.cend()) return;
    block.lines.erase(block.lines.begin() + qsizetype(*existing));
    IndexBlock(block);
}

void IniFile::EraseSection(const QString& section)
{
    const auto found = sections_.constFind(Folded(section));
    if (found == sections_.cend()) return;
    blocks_.erase(blocks_.begin() + qsizetype(*found));
    IndexSections();
}

} // namespace platform
