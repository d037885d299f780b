#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CustomRipPattern;
struct EffectTable;
struct PublishedSettings;
class SettingsStore;
class TfrmBurningProgress;
class TfrmConfirm;
class TfrmDevice;
class TfrmEraseProgress;
class TfrmPathSelect;

// What a window may reach beyond itself, handed to every window in its constructor by the window
// set made at start-up. A window includes this header, never the shell's others nor another
// window's: it asks here for settings, dialogs and other windows.
// Threads: the user-interface thread only.
class WindowContext
{
public:
    virtual ~WindowContext() = default;

    // The settings store and the record it publishes (what jobs are handed a copy of).
    virtual SettingsStore& Store() = 0;
    virtual PublishedSettings& Settings() = 0;

    // The dialog service: a message with one "Ok" button; the end of a run that wrote files, with
    // "Open folder" (which opens `folder`) beside "Ok"; a yes/no question under `title` when one is
    // given ("Confirm" otherwise), true only for "Yes".
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ShowFinished(const QString& text, const QString& folder) = 0;
    virtual bool AskYesNo(const QString& question, const QString& title = {}) = 0;
    // Tests answer the dialog service through this seam instead of a person: while it is set,
    // every message and question is laid out and answered by it without waiting for input.
    virtual void SetAnswerHook(std::function<int(const TfrmConfirm&)> hook) = 0;

    // The desktop notifier (summary, line of detail). Tests put a seam of their own in its place;
    // an empty one gives the desktop's back.
    using NotifyFunction = std::function<void(const QString& summary, const QString& body)>;
    virtual const NotifyFunction& Notifier() = 0;
    virtual void SetNotifier(NotifyFunction notifier) = 0;

    // Tests stand in for the file dialogs through this seam: while it is set, a window asks it
    // for the file a person would pick (`save` for a save dialog), empty for Cancel.
    using FileChoiceHook = std::function<QString(bool save)>;
    virtual const FileChoiceHook& FileChoice() = 0;
    virtual void SetFileChoiceHook(FileChoiceHook hook) = 0;

    // A choice among rows of texts under `headers` (the releases of a disc): the row taken, -1
    // when none is. Tests answer it through the hook instead of a person while it is set.
    using RowChoiceHook =
        std::function<int(const QStringList& headers, const std::vector<QStringList>& rows)>;
    virtual int ChooseRow(const QString& title, const QStringList& headers,
                          const std::vector<QStringList>& rows) = 0;
    virtual void SetRowChoiceHook(RowChoiceHook hook) = 0;

    // The ripper's effects: whether any effect is ticked in their window now, and the table its
    // last "OK" took over.
    virtual bool HasAnyEffect() = 0;
    virtual EffectTable Effects() = 0;
    // The custom rip file name pattern, as the custom file name window last confirmed it.
    virtual CustomRipPattern CustomPattern() = 0;

    // The window opener: the tool windows, shown modally.
    virtual void OpenConverter(const QString& browserFolder) = 0;
    virtual void OpenSplitter(const QString& file) = 0;
    virtual void OpenJoiner(const QString& browserFolder) = 0;
    virtual void OpenRipper() = 0;
    virtual void OpenBurner() = 0;
    virtual void OpenOptions() = 0;
    virtual void OpenCustomFileName() = 0;
    virtual void OpenEffects() = 0;

    // The helper windows a tool window drives from its own folder.
    virtual TfrmPathSelect& PathSelectWindow() = 0;
    virtual TfrmBurningProgress& BurningProgressWindow() = 0;
    virtual TfrmDevice& DeviceWindow() = 0;
    virtual TfrmEraseProgress& EraseProgressWindow() = 0;
};
