#include "shell/WindowSet.h"

#include "burner/Burner.h"
#include "burner/Burning.h"
#include "burner/Device.h"
#include "burner/EraseProgress.h"
#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "dialogs/RowChoice.h"
#include "effects/Effects.h"
#include "joiner/Joiner.h"
#include "mainwin/MainWindow.h"
#include "options/Options.h"
#include "options/PathSelect.h"
#include "ripper/CustomName.h"
#include "ripper/RipProgress.h"
#include "ripper/Ripper.h"
#include "splitter/Splitter.h"

#include "jobs/EffectsPass.h"
#include "platform/Notifications.h"
#include "platform/ProgramFolder.h"
#include "settings/CustomPattern.h"
#include "settings/SettingsStore.h"

#include <QApplication>

template <typename Window, typename... Args> Window* WindowSet::Create(Args&&... args)
{
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    Window* pointer = window.get();
    created_.push_back(std::move(window));
    return pointer;
}

WindowSet::WindowSet()
    : WindowSet(
          std::make_unique<SettingsStore>(platform::SettingsFolder(), platform::MusicFolder()),
          nullptr)
{
}

WindowSet::WindowSet(SettingsStore& store) : WindowSet(nullptr, &store) {}

WindowSet::WindowSet(std::unique_ptr<SettingsStore> ownStore, SettingsStore* store)
    : ownStore_(std::move(ownStore)), store_(store ? *store : *ownStore_)
{
    const StoreResult loaded = ownStore_ ? store_.StartUp() : StoreResult{};
    SetNotifier({});
    Main = Create<TfrmMain>(*this);
    Options = Create<TfrmOptions>(*this);
    PathSelect = Create<TfrmPathSelect>();
    Confirm = Create<TfrmConfirm>();
    Splitter = Create<TfrmSplitter>(*this);
    Burner = Create<TfrmBurner>(*this);
    Joiner = Create<TfrmJoiner>(*this);
    Converter = Create<TfrmConverter>(*this);
    BurningProgress = Create<TfrmBurningProgress>(*this);
    Device = Create<TfrmDevice>(*this);
    EraseProgress = Create<TfrmEraseProgress>(*this);
    CustomFileName = Create<TfrmCustomFileName>(*this);
    Ripper = Create<TfrmRipper>(*this);
    RProgress = Create<TfrmRProgress>();
    Trans = Create<TfrmTrans>();
    // New files may have appeared in the folder the main window shows.
    QObject::connect(Converter, &TfrmConverter::FilesWritten, Main, &TfrmMain::RefreshPlayList);
    QObject::connect(Joiner, &TfrmJoiner::FilesWritten, Main, &TfrmMain::RefreshPlayList);
    QObject::connect(Splitter, &TfrmSplitter::FilesWritten, Main, &TfrmMain::RefreshPlayList);
    if (!loaded) ShowMessage(loaded.message);
}

WindowSet::~WindowSet()
{
    while (!created_.empty())
        created_.pop_back();
}

QStringList WindowSet::CreationOrder() const
{
    QStringList names;
    for (const auto& window : created_)
        names << window->objectName();
    return names;
}

PublishedSettings& WindowSet::Settings()
{
    return store_.Record();
}

void WindowSet::OpenConverter(const QString& browserFolder)
{
    Converter->SetBrowserFolder(browserFolder);
    Converter->exec();
}

void WindowSet::OpenSplitter(const QString& file)
{
    Splitter->SetFileName(file);
    Splitter->exec();
}

void WindowSet::OpenJoiner(const QString& browserFolder)
{
    Joiner->SetBrowserFolder(browserFolder);
    Joiner->exec();
}

void WindowSet::OpenRipper()
{
    Ripper->exec();
}

void WindowSet::OpenBurner()
{
    Burner->exec();
}

void WindowSet::OpenOptions()
{
    Options->exec();
}

void WindowSet::OpenEffects()
{
    Trans->exec();
}

bool WindowSet::HasAnyEffect()
{
    return Trans->HasAnyEffect();
}

EffectTable WindowSet::Effects()
{
    return Trans->Effects();
}

void WindowSet::OpenCustomFileName()
{
    CustomFileName->exec();
}

CustomRipPattern WindowSet::CustomPattern()
{
    return CustomFileName->Pattern();
}

void WindowSet::ShowMessage(const QString& text)
{
    Confirm->SetConfirmMessage(text);
    Confirm->SetMessageMode(true);
    Confirm->ShowModal();
}

void WindowSet::ShowFinished(const QString& text, const QString& folder)
{
    Confirm->SetFolderToOpen(folder);
    ShowMessage(text);
}

int WindowSet::ChooseRow(const QString& title, const QStringList& headers,
                         const std::vector<QStringList>& rows)
{
    if (rowChoice_) return rowChoice_(headers, rows);
    return ::ChooseRow(QApplication::activeWindow(), title, headers, rows);
}

void WindowSet::SetAnswerHook(std::function<int(const TfrmConfirm&)> hook)
{
    Confirm->SetAnswerHook(std::move(hook));
}

void WindowSet::SetNotifier(NotifyFunction notifier)
{
    if (!notifier)
        notifier = [](const QString& summary, const QString& body) {
            platform::Notify(summary, body);
        };
    notifier_ = std::move(notifier);
}

bool WindowSet::AskYesNo(const QString& question, const QString& title)
{
    Confirm->SetConfirmMessage(question);
    Confirm->SetMessageMode(false);
    Confirm->SetTitle(title);
    const bool yes = Confirm->ShowModal() == TfrmConfirm::kYes;
    Confirm->SetTitle({});
    return yes;
}
