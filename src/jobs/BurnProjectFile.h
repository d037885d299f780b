#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The burn project file (".vpl"): section "BurnProject" with the burn type list's position
// ("Project"), the number of entries ("ItemCount") and their paths ("Item1" onwards).
struct BurnProjectFile
{
    int Position = 0;  // 0 Audio CD, 1 MP3 CD, 2 WMA CD
    QStringList Items; // as stored, "ItemCount" of them (missing keys read as empty)
    QString Error;     // why a file that exists was not read (not a regular file, too large)
};

// Writes the keys into the file, keeping every other line of it (a longer project saved there
// before keeps its surplus "Item" keys; "ItemCount" bounds what is read back). The file is
// replaced atomically; false when it cannot be written.
bool SaveBurnProject(const QString& path, int position, const QStringList& items);
// A file that cannot be read gives position 0, no items and the reason in Error.
BurnProjectFile LoadBurnProject(const QString& path);
// The same for the text of a file (kept apart for the fuzz target).
BurnProjectFile ParseBurnProject(const QByteArray& content);
