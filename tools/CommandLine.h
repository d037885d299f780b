#pragma once

#include "settings/PublishedSettings.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>

// What every subcommand of the vireo command shares: exit codes, output, settings, Ctrl-C.
namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

void Print(std::FILE* stream, const QString& text);

// The --settings option of the subcommands that write files.
QCommandLineOption SettingsOption();

// The settings the program uses, or those of the parsed --settings file, published into
// `settings`; nullopt when they are loaded. A file that cannot be read, or a converter output
// folder that the file names and that does not exist (the store would quietly put the program's
// folder in its place), is printed and gives kExitUsage; a file that is no regular file or too
// large is printed and gives kExitFailed.
std::optional<int> LoadSettings(const QCommandLineParser& parser, const QString& name,
                                PublishedSettings& settings);

// The --normalize LUFS and --album options of the subcommands that write audio, with their help.
struct NormalizeOptions
{
    QCommandLineOption Normalize;
    QCommandLineOption Album;
};
NormalizeOptions MakeNormalizeOptions(const QString& normalizeHelp, const QString& albumHelp);

// Puts a parsed --normalize (with --album) into `settings`; nullopt when it is right or not given.
// A loudness outside -70..0 LUFS, or --album without --normalize, is printed and gives kExitUsage.
std::optional<int> ApplyNormalize(const QCommandLineParser& parser, const NormalizeOptions& options,
                                  const QString& name, PublishedSettings& settings);

// What a subcommand does with a target whose name exists already.
enum class ExistingFiles
{
    NewName,   // as the settings say (" New" added, when they ask for it)
    Overwrite, // replace it once the new file is complete
    Skip,      // leave that source out
};

// -o/--output-dir DIR, --overwrite and --skip-existing.
struct OutputOptions
{
    QCommandLineOption Folder;
    QCommandLineOption Overwrite;
    QCommandLineOption SkipExisting;
};
OutputOptions MakeOutputOptions();

// Puts a parsed -o DIR (made when missing) into `folder`, setting `*saveToFolder` when the
// subcommand has that choice, and --overwrite or --skip-existing into `addNew`. nullopt, printed,
// for a folder that cannot be made or both --overwrite and --skip-existing.
std::optional<ExistingFiles> ApplyOutputOptions(const QCommandLineParser& parser,
                                                const OutputOptions& options, const QString& name,
                                                bool* saveToFolder, QString& folder, bool& addNew);

// Parses `arguments` with the help and --verbose options (every note of the audio libraries, not
// only their errors); a usage error is printed and gives kExitUsage, --help
// prints the help and gives kExitOk; nullopt when the command may go on.
std::optional<int> Parse(QCommandLineParser& parser, const QString& name,
                         const QStringList& arguments);

// Calls `onInterrupt` on the calling thread's event loop when SIGINT or SIGTERM arrives; the
// calling thread stops blocking them.
void OnInterrupt(std::function<void()> onInterrupt);
// Whether SIGINT or SIGTERM has arrived since OnInterrupt, already before the event loop runs.
bool Interrupted();

} // namespace cli

// The subcommands: `name` is how the program was called ("vireo convert", "vireo-convert"), for
// messages and help; `arguments` start with that name.
int RunConvert(const QString& name, const QStringList& arguments);
int RunInfo(const QString& name, const QStringList& arguments);
int RunJoin(const QString& name, const QStringList& arguments);
int RunLoudness(const QString& name, const QStringList& arguments);
int RunSplit(const QString& name, const QStringList& arguments);
int RunBurn(const QString& name, const QStringList& arguments);
int RunErase(const QString& name, const QStringList& arguments);
int RunRip(const QString& name, const QStringList& arguments);
int RunDrives(const QString& name, const QStringList& arguments);
