#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;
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

// Every window of the program, created once in a fixed order and kept until the set goes. The
// main window comes first, so its creation sets the output folders before the options window
// loads the stored ones; every window exists before the message loop, so any window may call any
// other through Windows().
class WindowSet
{
public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Object names of the windows in the order they were created.
    QStringList CreationOrder() const;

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
    template <typename Window> Window* Create();

    std::vector<std::unique_ptr<QWidget>> created_; // in creation order
};

// The program's window set; exists from start-up to the end of the message loop.
WindowSet& Windows();

// Shows text in the message dialog (one "Ok" button).
void ShowMessage(const QString& text);
// Asks a yes/no question in the confirmation dialog; true only for "Yes".
bool AskYesNo(const QString& question);
