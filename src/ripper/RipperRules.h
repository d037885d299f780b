#pragma once

#include "audio/cd/MusicBrainz.h"

#include <QString>
#include <QStringList>
#include <vector>

// The ripper window's pure rules: texts of the drive list, the disc state, the rows, the genre
// list and the sliding status label.

// The columns of the release choice, and one row per release: title, artist, date, country,
// label, barcode and the number of tracks of the disc's medium.
QStringList ReleaseChoiceHeaders();
std::vector<QStringList>
ReleaseChoiceRows(const std::vector<audio::cd::MusicBrainzRelease>& releases);

// "[" letter "]  " vendor "  " product "  " revision.
QString DriveListText(const QString& letter, const QString& vendor, const QString& product,
                      const QString& revision);
inline const QString kNoDriveText = QStringLiteral("CD\\DVD drives were not detected!");
inline const QString kOpenImageText = QStringLiteral("Open disc image...");

// The medium names by media type 0..8; empty for any other.
QString MediaName(int mediaType);

// mm:ss:ff of a length in sectors (75 a second).
QString TrackLengthText(int minutes, int seconds, int frames);

// The 148 genres of the ID3v1 table, "Blues" to "SynthPop", as the genre list holds them: each
// followed by two blanks, the last by three.
const QStringList& GenreListTexts();

// The sliding label: one pixel every tick, rightwards until its left edge passes 400, then
// leftwards until it is below 354. Returns the next x and updates the direction.
int SlideStep(int x, bool* rightwards);
