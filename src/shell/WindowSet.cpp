#include "shell/WindowSet.h"

#include "burner/Burner.h"
#include "burner/Burning.h"
#include "burner/Device.h"
#include "burner/EraseProgress.h"
#include "convert/Converter.h"
#include "dialogs/Confirm.h"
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
#include "platform/ProgramFolder.h"
#include "settings/CustomPattern.h"
#include "settings/SettingsStore.h"

#include <cassert>

namespace {
WindowSet* current = nullptr;
}

template <typename Window, typename... Args> Window* WindowSet::Create(Args&&... args)
{
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    Window* pointer = window.get();
    created_.push_back(std::move(window));
    return pointer;
}

WindowSet::WindowSet()
    : WindowSet(
          std::make_unique<SettingsStore>(platform::SettingsFolder(), platform::DefaultsFolder()),
          nullptr)
{
}

WindowSet::WindowSet(SettingsStore& store) : WindowSet(nullptr, &store) {}

WindowSet::WindowSet(std::unique_ptr<SettingsStore> ownStore, SettingsStore* store)
    : ownStore_(std::move(ownStore)), store_(store ? *store : *ownStore_)
{
    assert(!current);
    current = this;
    const StoreResult loaded = ownStore_ ? store_.StartUp() : StoreResult{};
    Main = Create<TfrmMain>();
    Options = Create<TfrmOptions>(store_);
    PathSelect = Create<TfrmPathSelect>();
    Confirm = Create<TfrmConfirm>();
    Splitter = Create<TfrmSplitter>();
    Burner = Create<TfrmBurner>();
    Joiner = Create<TfrmJoiner>();
    Converter = Create<TfrmConverter>(store_);
    BurningProgress = Create<TfrmBurningProgress>();
    Device = Create<TfrmDevice>();
    EraseProgress = Create<TfrmEraseProgress>();
    CustomFileName = Create<TfrmCustomFileName>(store_.FilePath());
    Ripper = Create<TfrmRipper>();
    RProgress = Create<TfrmRProgress>();
    Trans = Create<TfrmTrans>();
    // New files may have appeared in the folder the main window shows.
    QObject::connect(Converter, &TfrmConverter::FilesWritten, Main, &TfrmMain::RefreshPlayList);
    QObject::connect(Joiner, &TfrmJoiner::FilesWritten, Main, &TfrmMain::RefreshPlayList);
    QObject::connect(Splitter, &TfrmSplitter::FilesWritten, Main, &TfrmMain::RefreshPlayList);
    if (!loaded) Options->ShowMessage(loaded.message);
}

WindowSet::~WindowSet()
{
    while (!created_.empty())
        created_.pop_back();
    current = nullptr;
}

QStringList WindowSet::CreationOrder() const
{
    QStringList names;
    for (const auto& window : created_)
        names << window->objectName();
    return names;
}

WindowSet& Windows()
{
    assert(current);
    return *current;
}

void OpenConverter(const QString& browserFolder)
{
    Windows().Converter->SetBrowserFolder(browserFolder);
    Windows().Converter->exec();
}

void OpenSplitter(const QString& file)
{
    Windows().Splitter->SetFileName(file);
    Windows().Splitter->exec();
}

void OpenJoiner(const QString& browserFolder)
{
    Windows().Joiner->SetBrowserFolder(browserFolder);
    Windows().Joiner->exec();
}

void OpenRipper()
{
    Windows().Ripper->exec();
}

void OpenBurner()
{
    Windows().Burner->exec();
}

void OpenOptions()
{
    Windows().Options->exec();
}

void OpenEffects()
{
    Windows().Trans->exec();
}

bool HasAnyEffect()
{
    return Windows().Trans->HasAnyEffect();
}

EffectTable EffectsInForce()
{
    return Windows().Trans->Effects();
}

void OpenCustomFileName()
{
    Windows().CustomFileName->exec();
}

CustomRipPattern CustomPatternInForce()
{
    return Windows().CustomFileName->Pattern();
}

void ShowMessage(const QString& text)
{
    TfrmConfirm* dialog = Windows().Confirm;
    dialog->SetConfirmMessage(text);
    dialog->SetMessageMode(true);
    dialog->ShowModal();
}

bool AskYesNo(const QString& question)
{
    TfrmConfirm* dialog = Windows().Confirm;
    dialog->SetConfirmMessage(question);
    dialog->SetMessageMode(false);
    return dialog->ShowModal() == TfrmConfirm::kYes;
}
