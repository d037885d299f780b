#pragma once

#include <QString>
#include <cstdint>

// The rules of the options window and its folder picker that need no widgets.

// The characters a file name part typed by the user may not hold: \ / : * ? " < > |
bool IsForbiddenNameChar(QChar c);

// Removes every forbidden character from text and moves cursor (a position in text) back by the
// number of those removed in front of it. True when anything was removed.
bool DropForbiddenNameChars(QString& text, int& cursor);

// The folder picker's result: the folder with exactly one trailing '/'; empty stays empty.
QString WithOneTrailingSeparator(const QString& folder);

// The name of the empty file that tests whether a folder can take files: the folder (ending with
// '/'), the tick count, '.', the tick count again.
QString WriteTestFileName(const QString& folder, int64_t tick);

// Whether a new file can be created in the folder: creates the test file and removes it again.
// A file that happens to have the test name already is never opened or removed.
bool FolderTakesFiles(const QString& folder);
