#pragma once
// What vireo rip and vireo drives share about drives and their read offsets.

#include "audio/cd/CdDisc.h"
#include "jobs/OffsetFindJob.h"
#include "platform/IniFile.h"

#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace cli {

// The settings file the parsed --settings option names, else the program's ZULCfg.ini.
platform::IniFile SettingsFile(const QCommandLineParser& parser);

// The drive at `device`: a disc image through its sheet, else the machine's drive of that node
// with the names it answers to (which its read offset is stored by), else the node alone.
// nullopt, with the sheet reader's message in `error`, for an image that cannot be read.
std::optional<audio::cd::CdDrive> ReaderDrive(const QString& device, QString* error);

// Stores `offset` as the read offset of the drive's model in `ini` and says so; the exit status.
// An image drive reads with offset 0, so nothing is stored for one.
int StoreReadOffset(const QString& name, const audio::cd::CdDrive& drive, int offset,
                    platform::IniFile& ini);

// `word` as a shell reads it back as one word: as it is when it holds only letters, digits and
// "/._+-=:,@%", else in single quotes; so that a printed command can be run as printed.
QString ShellWord(const QString& word);

// vireo rip --find-offset: runs the search, prints each offset found with its tracks and
// confidence, and stores the one offset every track agrees on when `store`, else prints
// `storeCommand` with that offset appended. The exit status.
int FindReadOffset(const QString& name, OffsetFindRequest request, bool store,
                   platform::IniFile& ini, const QString& storeCommand);

} // namespace cli
