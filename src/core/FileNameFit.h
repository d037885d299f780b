#pragma once

#include <QString>
#include <functional>

// A Linux file system takes at most 255 bytes for each level of a path (NAME_MAX).
inline constexpr int kMaxNameBytes = 255;

// The bytes `text` takes as UTF-8.
int Utf8Bytes(const QString& text);

// `stem` + `tail` as one file name of at most kMaxNameBytes bytes: the stem is cut at a character
// boundary, so the tail (a " New" or number suffix and the extension) always survives whole.
QString FitFileName(const QString& stem, const QString& tail);
// Each level of a relative path ('/' between levels) cut to kMaxNameBytes the same way.
QString FitPathLevels(const QString& relative);
// The last level of `path` cut so that it fits with `tail` after it: path + tail then fits.
QString FitLastLevel(const QString& path, const QString& tail);

// A file name taken apart: folder (ending with '/', or empty), the name the user knows, the
// suffix that marks it ("-Splitted2"), and the extension with its dot.
struct FileNameParts
{
    QString Folder, Stem, Suffix, Extension;
};
// Folder + fitted name, with " New" added after the suffix while `taken` says the name is in use;
// every candidate is fitted, so the suffix, each " New" and the extension survive.
QString FreeFileName(const FileNameParts& parts, const std::function<bool(const QString&)>& taken);
