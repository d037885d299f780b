#pragma once

#include "settings/SettingsStore.h"

#include <QDialog>
#include <functional>

// The options window. It owns the settings store: its creation runs the store's start-up (load
// or create "ZULCfg.ini", then publish), and the program's end saves once more.
class TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    // The settings file in platform::SettingsFolder(), defaults in platform::DefaultsFolder().
    explicit TfrmOptions(QWidget* parent = nullptr);
    TfrmOptions(const QString& settingsFolder, const QString& programFolder,
                QWidget* parent = nullptr);

    SettingsStore& Store() { return store_; }

    // Saves the stored values as they stand; on failure tells the user and returns false.
    bool SaveAtExit();

    // Test seam: receives the text of every message box this window would show, instead of it.
    using MessageHook = std::function<void(const QString& text)>;
    static void SetMessageHook(MessageHook hook);

private:
    void ShowMessage(const QString& text);

    SettingsStore store_;
};
