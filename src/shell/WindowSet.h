#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CustomRipPattern;
struct EffectTable;
class QWidget;
class SettingsStore;
class TfrmMain;
class TfrmOptions;
class TfrmPathSelect;
class TfrmConfirm;
class TfrmSplitter;
class TfrmBurner;
class TfrmJoiner;
class TfrmConverter;
class TfrmBurningProgress;
class TfrmDevice;
class TfrmEraseProgress;
class TfrmCustomFileName;
class TfrmRipper;
class TfrmRProgress;
class TfrmTrans;

// Every window of the program, created once in a fixed order and kept until the set goes; every
// window exists before the message loop. Windows reach each other through the functions below,
// never through each other's headers.
class WindowSet
{
public:
    // The program's own settings store in the program's folders, loaded (or created) first; a
    // first save that fails is told to the user once the windows exist.
    WindowSet();
    // The windows on a store the caller owns and has started.
    explicit WindowSet(SettingsStore& store);
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Object names of the windows in the order they were created.
    QStringList CreationOrder() const;
    SettingsStore& Settings() { return store_; }

    TfrmMain* Main = nullptr;
    TfrmOptions* Options = nullptr;
    TfrmPathSelect* PathSelect = nullptr;
    TfrmConfirm* Confirm = nullptr;
    TfrmSplitter* Splitter = nullptr;
    TfrmBurner* Burner = nullptr;
    TfrmJoiner* Joiner = nullptr;
    TfrmConverter* Converter = nullptr;
    TfrmBurningProgress* BurningProgress = nullptr;
    TfrmDevice* Device = nullptr;
    TfrmEraseProgress* EraseProgress = nullptr;
    TfrmCustomFileName* CustomFileName = nullptr;
    TfrmRipper* Ripper = nullptr;
    TfrmRProgress* RProgress = nullptr;
    TfrmTrans* Trans = nullptr;

private:
    WindowSet(std::unique_ptr<SettingsStore> ownStore, SettingsStore* store);
    template <typename Window, typename... Args> Window* Create(Args&&... args);

    std::unique_ptr<SettingsStore> ownStore_;
    SettingsStore& store_;
    std::vector<std::unique_ptr<QWidget>> created_; // in creation order
};

// The program's window set; exists from start-up to the end of the message loop.
WindowSet& Windows();

// The tool windows, shown modally.
void OpenConverter(const QString& browserFolder);
void OpenSplitter(const QString& file);
void OpenJoiner(const QString& browserFolder);
void OpenRipper();
void OpenBurner();
void OpenOptions();
// The custom file name window, opened from the options; modal.
void OpenCustomFileName();

// The ripper's effects: the "  Advance Settings" window, whether any effect is ticked in it now,
// and the table its last "OK" took over.
void OpenEffects();
bool HasAnyEffect();
EffectTable EffectsInForce();

// The custom rip file name pattern in force, as the custom file name window last confirmed it.
CustomRipPattern CustomPatternInForce();

// Shows text in the message dialog (one "Ok" button).
void ShowMessage(const QString& text);
// Asks a yes/no question in the confirmation dialog; true only for "Yes".
bool AskYesNo(const QString& question);
