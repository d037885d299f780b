#pragma once

#include "audio/cd/CdDisc.h"
#include "options/OptionsBindings.h"
#include "settings/SettingsStore.h"

#include <QDialog>
#include <QPointer>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <vector>

class OffsetFindJob;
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
    ~TfrmOptions() override;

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
    // "Find offset" on a drive's row: searches the offset with the disc in the drive and, once
    // the user agrees, puts the one found into the row's `offsetBox` ("&Ok" stores it).
    void FindReadOffset(const audio::cd::CdDrive& drive, QSpinBox* offsetBox, QPushButton* button);

    // Test hook: the drives "List drives" lists, instead of the machine's.
    using DriveLister = std::function<std::vector<audio::cd::CdDrive>()>;
    void SetDriveLister(DriveLister drives) { drives_ = std::move(drives); }

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing the window ends here.
    void done(int result) override;

private:
    void ReadOffsetFound(const QString& model, QPointer<QSpinBox> offsetBox);

    WindowContext& context_;
    SettingsStore& store_;
    OptionsBindings bindings_;
    QTabWidget* pages_ = nullptr;
    StoredSettings snapshot_;
    bool confirmed_ = false;
    // A confirmation that published but could not save: leaving without "&Ok" publishes the
    // snapshot again, so that what is in force is what the window shows.
    bool publishedUnsaved_ = false;
    DriveLister drives_;
    std::unique_ptr<OffsetFindJob> offsetJob_; // the one search under way
};
