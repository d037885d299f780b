#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
}

// The custom rip file name pattern: the cells the user entered, in order. The pattern in force is
// these cells followed by a final "<Title>" the user does not enter. A value type: the custom file
// name window edits one, and the rip run receives a copy when it starts.
class CustomRipPattern
{
public:
    enum class CellType
    {
        TrackInformation,
        Directory,
        SeparatorText
    };

    static const QStringList& Tags();       // "<Artist>", "<Album>", "<Title>", "<Number>"
    static QString TypeText(CellType type); // "Track Information", "Directory", "Seperate Char"
    static CellType TypeOf(const QString& cell);

    // The adding rules: a blank candidate is refused, and so is a folder separator at the start or
    // right after another one. True when the cell was added.
    bool AddCell(const QString& candidate);
    void RemoveCell(int position);
    void Clear() { cells_.clear(); }

    const QStringList& Cells() const { return cells_; }
    QStringList InForce() const; // the cells and the final "<Title>"
    QString JoinedCells() const; // the cells without separators
    QString DisplayText() const; // JoinedCells() + "<Title>"

    // Section "CustomFilename" of the settings file. Loading applies the adding rules to every
    // stored cell, so blank cells are skipped. A cell with blanks at either end is stored in
    // double quotes, so that it keeps them.
    static CustomRipPattern Load(const platform::IniFile& ini);
    void Save(platform::IniFile& ini) const;

    bool operator==(const CustomRipPattern&) const = default;

private:
    QStringList cells_;
};
