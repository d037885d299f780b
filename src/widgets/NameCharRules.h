#pragma once

#include <QString>

// The rule of the file-name character filter, apart from the control.

// The characters a file name part typed by the user may not hold: \ / : * ? " < > |
bool IsForbiddenNameChar(QChar c);

// Removes every forbidden character from text and moves cursor (a position in text) back by the
// number of those removed in front of it. True when anything was removed.
bool DropForbiddenNameChars(QString& text, int& cursor);
