#pragma once

#include "platform/ThreadPriority.h"
#include "settings/PublishedSettings.h"
#include "settings/StoredSettings.h"

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The settings file's name, in the settings folder.
inline constexpr QLatin1String kSettingsFileName("ZULCfg.ini");

// Outcome of a step that may write the settings file.
struct StoreResult
{
    enum Kind
    {
        Ok,
        NotAnInteger,
        WriteFailed,
        ReadRefused // the file is no regular file or too large: the factory values apply
    };
    Kind kind = Ok;
    QString message; // the text for the user when kind is not Ok

    explicit operator bool() const { return kind == Ok; }
};

// The settings file and the values it holds. Loads "ZULCfg.ini" from the settings folder into
// StoredSettings, writes them back atomically, and derives PublishedSettings from them.
// Created by start-up and handed to the windows that need it. Used on the user-interface thread
// only; jobs receive a copy of the published record when they start, never this store.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    // settingsFolder holds the file; programFolder is what every output-folder default means.
    // Both with or without a trailing '/'.
    // The store publishes into a record of its own, or into `published` (which must outlive it).
    SettingsStore(const QString& settingsFolder, const QString& programFolder);
    SettingsStore(const QString& settingsFolder, const QString& programFolder,
                  PublishedSettings& published);

    // The start-up step: Load when the file exists, else ResetToFactory and Save; then Publish,
    // also when that first Save failed. The result is the first Save's, or Load's refusal.
    StoreResult StartUp();

    // ReadRefused (with the reason) for a file that is no regular file or too large.
    StoreResult Load();
    void ResetToFactory();
    // Writes every key of the four sections in table order and the drives' read offsets; other
    // sections and unknown keys stay.
    // Nothing is written when the port or time-out text is not an integer or the file cannot be
    // read back first, and a failed write leaves the old file whole.
    StoreResult Save() const;
    void Publish();
    // Confirming the options window: check the integer fields, Publish (telling the running
    // conversion its new priority right after the conversion options), then Save.
    StoreResult Confirm();

    StoredSettings& Values() { return values_; }
    const StoredSettings& Values() const { return values_; }
    // The record this store publishes.
    PublishedSettings& Record() { return published_; }
    const QString& ProgramFolder() const { return programFolder_; }
    const QString& FilePath() const { return filePath_; }

    // The factory values, with the program folder for the four output folders.
    static StoredSettings Factory(const QString& programFolder);
    static platform::ThreadPriority ThreadPriorityFor(ConversionPriority priority);

signals:
    // During Confirm, with the newly published conversion priority: the one value that reaches a
    // running conversion.
    void ConversionPriorityChanged(platform::ThreadPriority priority);

private:
    // A text that is not an integer gives the standard conversion message.
    static std::optional<QString> IntegerError(const QString& text);
    StoreResult CheckIntegers() const;
    void PublishSteps(const std::function<void()>& afterConversionOptions);
    void EnsureOutputFolders();

    QString programFolder_;
    QString filePath_;
    PublishedSettings ownRecord_;
    PublishedSettings& published_;
    StoredSettings values_;
};
