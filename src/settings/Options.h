#pragma once

#include "settings/SettingsStore.h"

#include <QDialog>
#include <functional>

// The options window, on the settings store start-up created and loaded; the program's end
// saves through it once more.
class TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOptions(SettingsStore& store, QWidget* parent = nullptr);

    SettingsStore& Store() { return store_; }

    // Saves the stored values as they stand; on failure tells the user and returns false.
    bool SaveAtExit();
    // Tells the user what went wrong with the settings file.
    void ShowMessage(const QString& text);

    // Test seam: receives the text of every message box this window would show, instead of it.
    using MessageHook = std::function<void(const QString& text)>;
    static void SetMessageHook(MessageHook hook);

private:
    SettingsStore& store_;
};
