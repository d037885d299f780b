#pragma once

#include "shell/WindowContext.h"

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
// window exists before the message loop. It is the context each window is handed: windows reach
// the settings, the dialogs and each other through it, never through each other's headers.
class WindowSet final : public WindowContext
{
public:
    // The program's own settings store in the program's folders, loaded (or created) first; a
    // first save that fails is told to the user once the windows exist.
    WindowSet();
    // The windows on a store the caller owns and has started.
    explicit WindowSet(SettingsStore& store);
    ~WindowSet() override;
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Object names of the windows in the order they were created.
    QStringList CreationOrder() const;

    SettingsStore& Store() override { return store_; }
    PublishedSettings& Settings() override;
    void ShowMessage(const QString& text) override;
    void ShowFinished(const QString& text, const QString& folder) override;
    bool AskYesNo(const QString& question, const QString& title = {}) override;
    void SetAnswerHook(std::function<int(const TfrmConfirm&)> hook) override;
    const NotifyFunction& Notifier() override { return notifier_; }
    void SetNotifier(NotifyFunction notifier) override;
    const FileChoiceHook& FileChoice() override { return fileChoice_; }
    void SetFileChoiceHook(FileChoiceHook hook) override { fileChoice_ = std::move(hook); }
    int ChooseRow(const QString& title, const QStringList& headers,
                  const std::vector<QStringList>& rows) override;
    void SetRowChoiceHook(RowChoiceHook hook) override { rowChoice_ = std::move(hook); }
    bool HasAnyEffect() override;
    EffectTable Effects() override;
    CustomRipPattern CustomPattern() override;
    void OpenConverter(const QString& browserFolder) override;
    void OpenSplitter(const QString& file) override;
    void OpenJoiner(const QString& browserFolder) override;
    void OpenRipper() override;
    void OpenBurner() override;
    void OpenOptions() override;
    void OpenCustomFileName() override;
    void OpenEffects() override;
    TfrmPathSelect& PathSelectWindow() override { return *PathSelect; }
    TfrmBurningProgress& BurningProgressWindow() override { return *BurningProgress; }
    TfrmDevice& DeviceWindow() override { return *Device; }
    TfrmEraseProgress& EraseProgressWindow() override { return *EraseProgress; }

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
    NotifyFunction notifier_;
    FileChoiceHook fileChoice_;
    RowChoiceHook rowChoice_;
    std::vector<std::unique_ptr<QWidget>> created_; // in creation order
};
