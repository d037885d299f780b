#pragma once

#include "options/OptionsBindings.h"
#include "settings/SettingsStore.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

// The options window: the editor of the settings store. Showing it fills its controls from the
// store and keeps a snapshot; "&Ok" hands the controls' values to the store, which publishes and
// saves them; every other way of leaving puts the snapshot back. Created once at start-up on the
// started store; the program's end saves through it once more.
// Threads: the user-interface thread only.
class WindowContext;
class TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOptions(WindowContext& context, QWidget* parent = nullptr);

    SettingsStore& Store() { return store_; }
    // Whether the last showing ended with "&Ok".
    bool Confirmed() const { return confirmed_; }

    // Saves the stored values as they stand; on failure tells the user and returns false.
    bool SaveAtExit();
    // Tells the user something about the settings in the message dialog.
    void ShowMessage(const QString& text);

    void btnOkClick();
    void btnDefaultClick();
    // A "..." button: picks a folder for the field, if the folder can take files.
    void ChooseOutputFolder(QLineEdit* pathField);
    // "Set...": the custom file name window, then its pattern's display text in the field.
    void SetCustomPattern(QLineEdit* customField);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing the window ends here.
    void done(int result) override;

private:
    WindowContext& context_;
    SettingsStore& store_;
    OptionsBindings bindings_;
    QTabWidget* pages_ = nullptr;
    StoredSettings snapshot_;
    bool confirmed_ = false;
    // A confirmation that published but could not save: leaving without "&Ok" publishes the
    // snapshot again, so that what is in force is what the window shows.
    bool publishedUnsaved_ = false;
};
