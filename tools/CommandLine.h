#pragma once

#include "settings/PublishedSettings.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

// What every subcommand of the vireo command shares: exit codes, output, settings, Ctrl-C.
namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

void Print(std::FILE* stream, const QString& text);

// The settings the program uses, or those of `file`, published into `settings`. False with the
// reason for a file that cannot be read.
bool LoadSettings(const QString& file, PublishedSettings& settings, QString* error);

// Calls `onInterrupt` on the calling thread's event loop when SIGINT or SIGTERM arrives.
void OnInterrupt(std::function<void()> onInterrupt);

} // namespace cli

// The subcommands: `name` is how the program was called ("vireo convert", "vireo-convert"), for
// messages and help; `arguments` start with that name.
int RunConvert(const QString& name, const QStringList& arguments);
int RunInfo(const QString& name, const QStringList& arguments);
