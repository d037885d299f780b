#pragma once
// The drives' read offset corrections, in samples, kept in the settings file's "ReadOffsets"
// section, one key per drive model ("VENDOR PRODUCT" as the drive names itself).

#include "settings/SettingsLists.h"

#include <QString>
#include <map>
#include <optional>

namespace platform {
class IniFile;
}

// The offsets a drive can be corrected by: the AccurateRip range of known drives and then some.
inline constexpr settings_lists::ValueRange kReadOffsets{-3000, 3000};
inline constexpr char kReadOffsetsSection[] = "ReadOffsets";

// Drive model key -> offset in samples; a model without a key reads with offset 0.
using DriveReadOffsets = std::map<QString, int>;

// "PLEXTOR PX-716A": the vendor and product as the drive answers its inquiry, blanks folded, in
// capitals, with the characters a settings key cannot hold replaced; empty when both are empty.
QString DriveOffsetKey(const QString& vendor, const QString& product);

// The stored correction of a drive; 0 for an image or a model without one.
int ReadOffsetOf(const DriveReadOffsets& offsets, const QString& vendor, const QString& product,
                 bool image);

// "+667", "-48" or "0" as an offset; nullopt, with the message in `error`, for text that is no
// whole number or lies outside kReadOffsets.
std::optional<int> ParseReadOffset(const QString& text, QString* error);

// "+667", "-48", "0".
QString ReadOffsetText(int samples);

// The section's keys that hold a valid offset; others are left out.
DriveReadOffsets LoadReadOffsets(const platform::IniFile& ini);
// Replaces the section with `offsets` (keys of offset 0 included, so a stored 0 stays visible).
void WriteReadOffsets(platform::IniFile& ini, const DriveReadOffsets& offsets);
