#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// Private-profile file with the semantics callers of INI settings expect: sections and keys
// compared without case, the first occurrence wins, a written key replaces its own line and
// every other line stays byte for byte, values stored as they stand. Nothing reaches the disk
// before Save(), which replaces the file atomically.
class IniFile
{
public:
    static constexpr int kMaxTextLength = 2047;

    explicit IniFile(QString path);

    // Reads the file; a missing file reads as empty. False only when it exists but cannot be read.
    bool Load();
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
    static Line ParseLine(const QByteArray& raw);
    int FindSection(const QString& section) const;           // index of the header, or -1
    int FindKey(int sectionIndex, const QString& key) const; // index of the key line, or -1
    int SectionEnd(int sectionIndex) const; // one past the last non-blank line of the section

    QString path_;
    std::vector<Line> lines_;
    QByteArray eol_ = "\n";
    bool finalEol_ = true;
};

} // namespace platform
