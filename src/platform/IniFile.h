#pragma once

#include "platform/SafeRead.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// Private-profile file with the semantics callers of INI settings expect: sections and keys
// compared without case, the first occurrence wins, a written key replaces its own line and
// every other line stays byte for byte, values stored as they stand. Nothing reaches the disk
// before Save(), which replaces the file atomically. Sections and keys are found through an index,
// so loading, reading and writing take time in proportion to the file.
class IniFile
{
public:
    static constexpr int kMaxTextLength = 2047;

    explicit IniFile(QString path, DocumentKind kind = kSettingsDocument,
                     Links links = Links::Refuse);

    // Reads the file; a missing file reads as empty. False when it exists but is refused or
    // cannot be read (LoadError() says why); the content is then empty.
    bool Load();
    const QString& LoadError() const { return loadError_; }
    bool Save() const;
    const QString& Path() const { return path_; }
    bool Exists() const;

    bool HasKey(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The whole value must be a decimal integer (optional sign); anything else gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    // Parses text as if it were the file's content (used by Load and by the fuzz target).
    void SetContent(const QByteArray& content);
    QByteArray Content() const;

private:
    struct Line
    {
        QByteArray raw;  // the line as it stood, without its terminator
        QString section; // for a section header: its name
        QString key;     // for a key line: its name, trimmed
        QString value;   // for a key line: its value, trimmed
        enum Kind
        {
            Other,
            Section,
            Key
        } kind = Other;
    };
    // A section header with the lines up to the next one; the first block holds the lines before
    // any header and has none.
    struct Block
    {
        bool hasHeader = false;
        Line header;
        std::vector<Line> lines;
        size_t contentEnd = 0;          // one past the last non-blank line: where new keys go
        QHash<QString, size_t> keys;    // folded key name -> its first line
    };
    static Line ParseLine(const QByteArray& raw);
    static QString Folded(const QString& name) { return name.toCaseFolded(); }
    static void IndexBlock(Block& block);
    void IndexSections();
    const Block* FindSection(const QString& section) const;
    const Line* FindKey(const QString& section, const QString& key) const;

    QString path_;
    DocumentKind kind_;
    Links links_;
    QString loadError_;
    std::vector<Block> blocks_;
    QHash<QString, size_t> sections_; // folded section name -> its first block
    QByteArray eol_ = "\n";
    bool finalEol_ = true;
};

} // namespace platform
